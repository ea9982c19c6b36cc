#pragma once
// InviteLinkButton: the text button "Have an invite link?" (key "invite-link-button", link
// icon). Pressing it clears the caller's error observable and shows the dialog "Join with an
// invite link": a hint line, the field "invite-link-field" (focused at once), the caller's error
// line in red while the observable holds a text, and the actions "Cancel" and "Open invite"
// ("invite-link-open"; Enter in the field does the same). Blank text does nothing; text without
// an invite token sets the error and keeps the dialog open; otherwise the dialog closes and the
// open action gets the text exactly as typed.
//
//   new qm::InviteLinkButton([weak](const QString& text) { ...->openInviteLink(text); },
//                            {controller, &controller->inviteLinkError}, parent);
//
// The error observable is held (an aliasing pointer keeps its owner alive) while the button or
// its dialog uses it.
#include "platform/state/rx.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

template <class T>
class OverlayResult;
class QMButton;

class InviteLinkButton : public QWidget
{
    Q_OBJECT
public:
    static inline const QString dialogTitle = QStringLiteral("Join with an invite link");
    static inline const QString exampleLink = QStringLiteral("https://quillmere.app/invite/…");
    static constexpr QRgb errorColour = 0xFFD64545;

    using OpenAction = std::function<void(const QString& text)>;

    using ErrorText = std::shared_ptr<Rx<std::optional<QString>>>;

    InviteLinkButton(OpenAction open, ErrorText error, QWidget* parent = nullptr);

    QMButton* button() const { return _button; }
    // Shows the dialog (what pressing the button does).
    void ask();

private:
    OpenAction _open;
    ErrorText _error;
    QMButton* _button;
};

} // namespace qm
