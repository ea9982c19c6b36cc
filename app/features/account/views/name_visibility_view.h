#pragma once
// NameVisibilityView: the page "/home/account/name", "How your name appears": the nickname,
// one card per place with its mode chips and preview, the staff lock notice and the classes
// whose school requires real names (see NameVisibilityController).
//
// Keys: "name-spinner", "name-error", "name-list", "name-lock-notice", "nickname-field",
// "nickname-save", "name-mode-<place>", "name-mode-<place>-<MODE>", "name-preview-<place>",
// "real-names-card".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class NameVisibilityController;

class NameVisibilityView : public QWidget
{
    Q_OBJECT
public:
    explicit NameVisibilityView(const RouteContext& route, QWidget* parent = nullptr);
    explicit NameVisibilityView(std::shared_ptr<NameVisibilityController> controller,
                                QWidget* parent = nullptr);

private:
    std::shared_ptr<NameVisibilityController> _controller;
};

} // namespace qm
