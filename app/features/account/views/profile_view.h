#pragma once
// ProfileView: the page "/home/account/profile": the current avatar large with the display
// name, the picture notes, the builder button, the colour swatches, and the picture card with
// the user's pictures, initials and the animal tiles (see ProfileController).
//
// Keys: "profile-spinner", "profile-error", "profile-list", "profile-saving", "profile-current",
// "profile-name", "profile-picture-checking", "profile-picture-waiting",
// "profile-picture-removed", "avatar-build", "profile-save-error", "profile-built-note",
// "avatar-colour-<index>", "profile-picture-upload", "profile-picture-<status>",
// "profile-picture-remove-<status>", "profile-picture-error", "avatar-initials",
// "avatar-tile-<key>".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class ProfileController;
class ServiceRegistry;

class ProfileView : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileView(const RouteContext& route, QWidget* parent = nullptr);
    ProfileView(std::shared_ptr<ProfileController> controller, ServiceRegistry* registry,
                QWidget* parent = nullptr);

private:
    std::shared_ptr<ProfileController> _controller;
};

} // namespace qm
