#pragma once
// AuthMessageBanner: the message card of the account pages. Hidden while it has neither a
// message nor field lines; otherwise a kit card (inner spacing 16) holding, side by side, an icon
// of size 20 (the error icon in the theme's error colour for an error, else the information icon
// in the secondary-text colour) and the message in the body style (error-coloured for an
// error), then one line per field error ("field: message", error-coloured) in the given order;
// a 16-point gap follows below the card. Text is plain text; colours follow the theme.
//
//   auto* banner = new qm::AuthMessageBanner(qm::AuthMessageBanner::Tone::error, this);
//   qm::bindProperty(banner, &qm::AuthMessageBanner::setMessage, controller->errorMessage);
#include "app/features/auth/controllers/auth_controller.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace qm {

class QMCard;
class QMIconView;
class QMLabel;

class AuthMessageBanner : public QWidget
{
    Q_OBJECT
public:
    enum class Tone { error, information };

    static constexpr int iconSize = 20;
    static constexpr int innerSpacing = 16;
    static constexpr int gapBelow = 16;
    static constexpr int iconGap = 12;
    static constexpr int lineGap = 4;

    explicit AuthMessageBanner(Tone tone, QWidget* parent = nullptr);

    void setMessage(const std::optional<QString>& message);
    void setFieldLines(const AuthFieldErrors& lines);
    QString message() const;
    QStringList fieldLines() const;

private:
    void refresh();
    void applyColours();

    Tone _tone;
    std::optional<QString> _message;
    AuthFieldErrors _lines;
    QMCard* _card;
    QWidget* _messageRow;
    QMIconView* _icon;
    QMLabel* _text;
    QVBoxLayout* _linesLayout;
};

} // namespace qm
