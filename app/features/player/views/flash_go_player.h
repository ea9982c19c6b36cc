#pragma once
// FlashGoPlayer: a flash session in the go flow. One question at a time under a progress bar;
// the Go button (Skip for a question without options) saves the pick, the verdict covers the
// body for a second with the practice mascot's reaction, and the player moves on by itself.
// The close button and Escape leave (hand in, or go back when nothing was answered); Enter is
// Go. A failed final hand-in shows the server's sentence, what it means, Leave and Try again.
// It stands on the page frame: the progress and the question are the page's content, Go the
// page's footer.
//
// Keys: "flash-go-player", "flash-close", "flash-title", "flash-progress", "flash-go",
// "flash-question-<id>", "flash-submit-error", "flash-submit-leave", "flash-submit-retry",
// "flash-verdict-overlay", "player-vasker".
#include "platform/state/rx.h"

#include <QWidget>

class QParallelAnimationGroup;
class QScrollArea;
class QStackedWidget;

namespace qm {

class FlashVerdictOverlay;
class PassagePanel;
class QMAppBar;
class QMButton;
class QMLabel;
class QuestionCard;
class ScreenPage;
class ServiceRegistry;
class TestPlayerController;

class FlashGoPlayer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slideMs = 220;
    static constexpr double slideShare = 0.06;
    static inline const QString notCountedText =
        QStringLiteral(
        "This session has not been handed in, so it will not count. If you leave, you will need to start a new one.");

    FlashGoPlayer(TestPlayerController& controller, ServiceRegistry& registry, const Observable<bool>& wide,
                  QWidget* parent = nullptr);
    QuestionCard* card() const { return _card; }
    FlashVerdictOverlay* overlay() const { return _overlay; }

protected:
    void keyPressEvent(QKeyEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showQuestion(int index);
    void refreshFooter();
    void refreshVerdict();
    // The passage panel's limit: its share of the room between the progress bar and the footer
    // (the panel and the question area together), whether the panel shows or not.
    void updatePanelLimit();
    // Where the verdict covers the page: all of it under the bar.
    QRect verdictRect() const;

    TestPlayerController& _controller;
    ServiceRegistry& _registry;
    const Observable<bool>& _wide;
    ScreenPage* _page;
    QMAppBar* _bar;
    QWidget* _body;
    QWidget* _progress;
    QWidget* _footer;
    PassagePanel* _panel;
    QWidget* _questionArea;
    QScrollArea* _scroll = nullptr;
    QuestionCard* _card = nullptr;
    QString _shownId;
    QWidget* _footerGo;
    QWidget* _footerFailed;
    QMLabel* _failedText;
    QMButton* _goButton;
    FlashVerdictOverlay* _overlay = nullptr;
    QParallelAnimationGroup* _slide = nullptr;
};

} // namespace qm
