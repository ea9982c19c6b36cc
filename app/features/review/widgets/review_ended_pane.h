#pragma once
// ReviewEndedPane: what a shared screen shows once its review has ended, so nothing of the
// class stays on it: a screen-off glyph, "This review has ended", why, and two large buttons,
// "Enter another code" and the way back (its label given), centred, at most 620 wide,
// scrolling when short of room.
#include <QString>
#include <QWidget>

#include <functional>

namespace qm {

class ReviewEndedPane : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("This review has ended");
    static inline const QString body =
        QStringLiteral("Your tutor ended it, or its 2 hours are up. Nothing from it stays on this screen.");
    static inline const QString anotherCode = QStringLiteral("Enter another code");
    static constexpr int maxWidth = 620;

    ReviewEndedPane(std::function<void()> onAnotherCode, QString backLabel, std::function<void()> onBack,
                    QWidget* parent = nullptr);
};

} // namespace qm
