#pragma once
// FlashView: the flash home ("/home/flash"), "Flash questions". From the top: the day's counts
// and streak; with the daily Flash on, a banner per subject with topics ready for their test,
// today's Flash subject by subject, "Custom Flash" and the other courses; with it off, "Start 5
// questions" and every course; then the daily reminder and, with the mascot switch on, the
// mascot setting. Everything is drawn from FlashController and follows it.
//
// While the first load runs: a spinner; a failed load with no course: the error and "Retry";
// no course at all: an invitation. A reload with courses on screen (F5, Ctrl+R) keeps them and
// shows a thin line under the app bar; its failure shows nothing.
//
// Keys: "flash-start-any", "flash-custom", "flash-today-heading", "flash-today", "flash-streak",
// "flash-subject-<course>", "flash-topics-<course>", "flash-ready-<course>",
// "flash-course-<space>/<course>", "flash-source-<space>/<course>", "flash-source-option-<MODE>",
// "flash-custom-subjects", "flash-custom-subject-<course>", "flash-reminder",
// "flash-reminder-time", "flash-vasker-hide"; and "flash-loading", "flash-error", "flash-empty",
// "flash-list", "flash-sources-sheet", "flash-custom-sheet".
#include "app/core/screen/screen_page.h"
#include "platform/state/router.h"

#include <QString>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

class FlashController;

class FlashView : public QWidget
{
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Flash questions");
    static inline const QString emptyMessage =
        QStringLiteral("Nothing to flash from yet: join a class, or add material to your own space.");
    static inline const QString todayLine = QStringLiteral(
        "Your answers show straight away, and they never count towards a test score or a leaderboard.");
    static inline const QString customLine = QStringLiteral("Any topic, any difficulty, 5, 10 or 20 questions. Counts for your streak, not for Ready.");
    static inline const QString startAnyLine = QStringLiteral("From any course you are taught. Your answers show straight away, and they never count "
                       "towards a test score or a leaderboard.");
    static inline const QString reminderDailyLine =
        QStringLiteral("One notification on your phone, naming the subjects you have left.");
    static inline const QString reminderPlainLine =
        QStringLiteral("A notification on your phone when it is time for a few questions.");
    static constexpr int contentMaxWidth = kScreenColumnWidth;
    static constexpr int subjectIconSize = 20;
    static constexpr int figureIconSize = 22;
    static constexpr int busySize = 18;
    static constexpr double subjectDimmed = 0.55;
    static constexpr double statesSubjectDimmed = 0.60;

    explicit FlashView(const RouteContext& route, QWidget* parent = nullptr);
    explicit FlashView(std::shared_ptr<FlashController> controller, QWidget* parent = nullptr);

    // The label of a source mode ("Blend" for any other mode), its description in the source
    // sheet (empty for "PAST_PAPER") and the chip's text: the label and " ▾".
    static QString sourceLabel(const QString& mode);
    static QString sourceDescription(const QString& mode);
    static QString sourceChipText(const QString& mode);
    // The ready banner's detail for `ready` topics.
    static QString readyDetail(qint64 ready);

private:
    void build();
    void buildList(QVBoxLayout* column);

    std::shared_ptr<FlashController> _controller;
};

} // namespace qm
