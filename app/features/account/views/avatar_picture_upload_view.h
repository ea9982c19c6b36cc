#pragma once
// AvatarPictureUploadView: the page "Upload a picture": one step at a time (choose, crop with
// the cropper, checking, refused), each with its own buttons and sentences.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

class QStackedWidget;

namespace qm {

class AvatarPictureUploadController;

class AvatarPictureUploadView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int contentMaxWidth = 480;
    static constexpr int refusedFigureSide = 104;
    static constexpr int refusedBadgeSide = 28;
    static constexpr int refusedBadgeRing = 2;
    static constexpr int refusedCrossSide = 16;
    static constexpr int checkMarkSize = 16;

    explicit AvatarPictureUploadView(const RouteContext& route, QWidget* parent = nullptr);
    AvatarPictureUploadView(std::shared_ptr<AvatarPictureUploadController> controller,
                            QWidget* parent = nullptr);

private:
    void build();
    QWidget* buildChoose();
    QWidget* buildCrop();
    QWidget* buildChecking();
    QWidget* buildRefused();

    std::shared_ptr<AvatarPictureUploadController> _controller;
    QStackedWidget* _steps = nullptr;
};

} // namespace qm
