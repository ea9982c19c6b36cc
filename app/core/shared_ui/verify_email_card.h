#pragma once
// VerifyEmailCard: the first entry of the home feed while the signed-in user's address waits for
// verification. Beside a blue envelope, "Verify your email" and why ("So you can get back in if
// you ever forget your password. We'll send a code to <address>."), a failed request's sentence
// in red, and, right-aligned, "Later" and "Send code". A 16-point gap follows below the card.
// It draws nothing when no VerifyEmailCardController is registered, and nothing while the
// controller keeps the card hidden.
//
//   column->addWidget(new qm::VerifyEmailCard(route));          // first in the home feed's list
//
// Keys (objectName): "home-verify-email-card", "home-verify-email-text",
// "home-verify-email-error", "home-verify-email-later", "home-verify-email-send".
#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class ServiceRegistry;
class VerifyEmailCardController;

class VerifyEmailCard : public QWidget
{
    Q_OBJECT
public:
    explicit VerifyEmailCard(const RouteContext& route, QWidget* parent = nullptr);
    explicit VerifyEmailCard(ServiceRegistry& registry, QWidget* parent = nullptr);
    // A null controller: the card never shows.
    explicit VerifyEmailCard(std::shared_ptr<VerifyEmailCardController> controller,
                             QWidget* parent = nullptr);

    VerifyEmailCardController* controller() const { return _controller.get(); }

private:
    std::shared_ptr<VerifyEmailCardController> _controller;
};

} // namespace qm
