#pragma once
// TestPlayerView: the page of "/home/test/:testId/attempt/:attemptId". It shows, by the state of
// the TestPlayerController: a spinner while the attempt loads, the failure when nothing could
// be loaded, "No questions in this test." for an empty attempt, the flash go player for a
// session in the go flow, and otherwise the player: the app bar (answered count or position,
// the question-format menu, the countdown), the navigation strip (at the left of a wide window,
// above the footer of a narrow one), the questions in the chosen layout and the footer with
// Previous, Next and Submit. Submit asks first.
//
// The player stands on the page frame: its questions are the page's content, the strip of a
// narrow window and the footer are the page's footer; the states (spinner, failure with
// "Retry", empty) show without the bar.
//
// Keyboard: Left and Right go to the previous and next question (not inside a text field),
// Tab reaches every control, Enter or Space presses it; the player takes the focus when shown.
// A failed hand-in and a time-up that has not been handed in yet show as banners over the
// questions, with the number of answers not saved when that was the cause.
//
// Keys: "player-loading", "player-error" (its "player-retry"), "player-empty", "player",
// "player-title", "layout-menu", "player-footer", "player-previous", "player-next", "player-submit",
// "player-submit-error", "player-time-up", "question-nav-strip", "player-timer".
#include "platform/state/rx.h"

#include <QWidget>

#include <memory>

class QMenu;
class QStackedWidget;

namespace qm {

struct RouteContext;

class ContinuousQuestionsLayout;
class FlashGoPlayer;
class QMAppBar;
class QMButton;
class QMIconButton;
class QuestionNavStrip;
class ScreenPage;
class ServiceRegistry;
class SingleQuestionLayout;
class TestPlayerController;

class TestPlayerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideFrom = 800;
    static inline const QString submitTitle = QStringLiteral("Submit test?");

    explicit TestPlayerView(const RouteContext& route, QWidget* parent = nullptr);
    TestPlayerView(std::shared_ptr<TestPlayerController> controller, ServiceRegistry& registry,
                   QWidget* parent = nullptr);
    ~TestPlayerView() override;

    TestPlayerController& controller() const { return *_controller; }
    QMenu* layoutMenu() const { return _menu; }
    // Asks "Submit test?" and hands in on an explicit yes.
    void confirmSubmit();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Page : int { loading = 0, error = 1, empty = 2, player = 3, go = 4 };
    void build();
    QWidget* buildPlayer();
    void showLayout();
    void applyBackground();

    std::shared_ptr<TestPlayerController> _controller;
    ServiceRegistry& _registry;
    Rx<bool> _wide{true};
    QWidget* _root = nullptr;
    QStackedWidget* _pages = nullptr;
    ScreenPage* _page = nullptr;
    Page _shown = Page::loading;
    QWidget* _player = nullptr;
    QWidget* _stripRow = nullptr;
    QWidget* _below = nullptr;
    FlashGoPlayer* _go = nullptr;
    QStackedWidget* _area = nullptr;
    SingleQuestionLayout* _single = nullptr;
    ContinuousQuestionsLayout* _continuous = nullptr;
    QWidget* _leftColumn = nullptr;
    QuestionNavStrip* _horizontalStrip = nullptr;
    QMenu* _menu = nullptr;
    bool _asking = false;
};

} // namespace qm
