#pragma once
// FileDialogAvatarImagePicker: the desktop's gallery picker for avatar pictures, a file dialog
// over the user's pictures folder that offers the image formats Qt can read.
//
//   auto picker = std::make_shared<qm::FileDialogAvatarImagePicker>();
//   AvatarPictureService pictures(auth, users, picker, nullptr);
//
// The dialog hands over the file as it is: the crop shrinks anything above 1024 pixels, so
// maxDimension is not applied here. UI thread only.
#include "app/core/organisation/people/avatar_picture_service.h"

namespace qm {

class FileDialogAvatarImagePicker : public AvatarImagePicker
{
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> pickImage(int maxDimension) override;
};

} // namespace qm
