#pragma once
// TestTimerBadge: the countdown chip of the test player's app bar. Without a remaining time it
// reads "Untimed" beside an infinity sign; otherwise the time left ("04:59", "1:05:09") beside a
// timer, in amber on an amber wash for the last minute. Assistive technology hears "Time
// remaining " and the label, as a live region.
//
//   auto* badge = new qm::TestTimerBadge;
//   badge->setRemaining(std::chrono::seconds(61));   // "01:01", plain look
#include "widgets/qm_label.h"

#include <QWidget>

#include <chrono>
#include <optional>

namespace qm {

class QMIconView;

class TestTimerBadge : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 32;
    static constexpr int iconSize = 16;
    static constexpr double warningFill = 0.15;
    static constexpr int warningWeight = 600;
    static inline const QString key = QStringLiteral("player-timer");

    explicit TestTimerBadge(QWidget* parent = nullptr);

    void setRemaining(std::optional<std::chrono::milliseconds> remaining);
    std::optional<std::chrono::milliseconds> remaining() const { return _remaining; }
    QString label() const;
    bool warning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void apply();
    StyleOf timerStyle() const;

    std::optional<std::chrono::milliseconds> _remaining;
    QMIconView* _icon;
    QMLabel* _label;
};

} // namespace qm
