#pragma once
// The daily test's pieces of the test page: the state chip, the staff card with its moves, the
// student card, the settings dialog, the re-tests section and the grant dialog.
//
//   auto* chip = new qm::DailyStateChip(u"ENABLED"_s);          // "Daily test · Enabled"
//   QWidget* staff = qm::dailyStaffCard(controller);              // rebuilt as the test moves
//   co_await qm::showDailySettings(controller);                   // completes when closed
//
// Keys: "daily-state-<lifecycle>"; "daily-staff-card", "daily-staff-meaning", "daily-ends",
// "daily-ended", "daily-enable", "daily-edit-questions", "daily-settings", "daily-complete",
// "daily-close", "daily-results"; "daily-student-card", "daily-student-line",
// "daily-late-start", "daily-student-state"; in the settings dialog "daily-settings-title",
// "daily-settings-limit-<minutes>" (0 untimed), "daily-settings-ends", "daily-settings-clear",
// "daily-settings-error", "daily-settings-save"; the re-tests "daily-grant",
// "daily-retake-<id>", "daily-withdraw-<id>", "daily-retakes-more"; the grant dialog
// "grant-who", "grant-students", "grant-whole-class", "grant-student-<userId>", "grant-until",
// "grant-seen-answers", "grant-error", "grant-confirm".
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

namespace qm {

class TestDetailController;

class DailyStateChip : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal radius = 8;
    static constexpr int backgroundAlpha = 31; // 12 %

    explicit DailyStateChip(const QString& lifecycle, QWidget* parent = nullptr);
    QString text() const { return _text; }
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _lifecycle;
    QString _text;
};

// Built again whenever `moving` or the test change (read by the page's sections).
QWidget* dailyStaffCard(const std::shared_ptr<TestDetailController>& controller);
QWidget* dailyStudentCard(const std::shared_ptr<TestDetailController>& controller);
QWidget* retakesSection(const std::shared_ptr<TestDetailController>& controller);

// Copies the test into the settings, then shows the settings dialog until it closes.
[[nodiscard]] QCoro::Task<> showDailySettings(std::shared_ptr<TestDetailController> controller);
// Resets the grant form and loads the class (while the dialog shows), then shows the grant
// dialog; completes when it has closed and the class load has finished.
[[nodiscard]] QCoro::Task<> showGrantRetakes(std::shared_ptr<TestDetailController> controller);

// The member's standing in the grant dialog: "Has not started", "Sat 2 times", "Started",
// "Sat it · 67%".
QString grantStanding(const std::optional<QString>& status, std::optional<qint64> attemptCount,
                      std::optional<double> percentage);

// The time-limit choices of the settings dialog (minutes; 0 is untimed).
const std::vector<qint64>& dailySettingsLimits();

} // namespace qm
