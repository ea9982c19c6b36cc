#include "app/features/player/views/test_player_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/player_texts.h"
#include "app/features/player/question/question_layouts.h"
#include "app/features/player/views/flash_go_player.h"
#include "app/features/player/widgets/question_nav_strip.h"
#include "app/features/player/widgets/test_timer_badge.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_status_banner.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPlayerView, "TestPlayerView")

constexpr Space kPvViewFooterGap = Space::m;
constexpr Space kPvViewPageInset = Space::l;
constexpr Space kPvViewBannerGap = Space::s;
constexpr int kPvViewTimerRightInset = 16;

const QString kPvViewTimeUpTitle = QStringLiteral("Time is up");
const QString kPvViewTimeUpDetail =
    QStringLiteral("Your answers are locked. The test is handed in as soon as you are back online.");
const QString kPvViewNotHandedInTitle = QStringLiteral("Not handed in yet");

// The question-format menu's button: three sliders.

// Widgets that keep the arrow keys for themselves (moving a text cursor, changing a value).
bool pvKeepsArrowKeys(const QObject* object)
{
    return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
           qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
           qobject_cast<const QComboBox*>(object) || qobject_cast<const QMenu*>(object);
}

QIcon pvGlyphIcon(QMIconKind kind) { return makeIcon(kind, activeTheme().colorScheme.onSurfaceVariant); }

[[nodiscard]] QCoro::Task<> pvAskSubmit(std::shared_ptr<TestPlayerController> controller,
                                        QPointer<TestPlayerView> view, bool* asking)
{
    const int count = int(controller->questions.peek().size());
    ConfirmDialogRequest request;
    request.title = TestPlayerView::submitTitle;
    request.text = PlayerTexts::submitQuestion(count - controller->answeredCount.peek(),
                                               controller->flaggedCount.peek());
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Submit");
    request.dismissibleByTapOutside = true;
    auto shown = showConfirmDialog(request);
    const std::optional<bool> answer = co_await std::move(shown);
    if (view) *asking = false;
    // Only an explicit yes hands in; dismissing is no.
    if (answer.value_or(false) && view) controller->submit();
}

} // namespace

TestPlayerView::TestPlayerView(const RouteContext& route, QWidget* parent)
    : TestPlayerView(findController<TestPlayerController>(route, route.param(QStringLiteral("attemptId"))),
                                                          route.services(), parent)
{}

TestPlayerView::TestPlayerView(std::shared_ptr<TestPlayerController> controller, ServiceRegistry& registry,
                               QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _registry(registry)
{
    setObjectName(QStringLiteral("test-player-page"));
    build();
    qApp->installEventFilter(this);
}

TestPlayerView::~TestPlayerView()
{
    qApp->removeEventFilter(this);
    // The parts bind to the width observable and the controller held here: they go first.
    delete _root;
    delete _menu;
}

void TestPlayerView::applyBackground()
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QMReadingColorsOf::reading(activeTheme()).page);
    setPalette(p);
}

void TestPlayerView::build()
{
    watchTheme(this, [this] { applyBackground(); });
    _root = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_root);
    // The player's page (its states, then the questions), and the go player, which has a page
    // of its own.
    _pages = new QStackedWidget(_root);
    auto* rootLayout = new QVBoxLayout(_root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(_pages);

    TestPlayerController* c = _controller.get();
    // The bar: the answered count or position, the question-format menu and the countdown.
    auto* format = new QMIconButton(QMIconKind::sliders, QStringLiteral("Question format"));
    format->setObjectName(QStringLiteral("layout-menu"));
    _menu = new QMenu;
    _menu->setObjectName(QStringLiteral("layout-menu-list"));
    auto* group = new QActionGroup(_menu);
    group->setExclusive(true);
    auto* scrolling = _menu->addAction(pvGlyphIcon(QMIconKind::layoutScrolling), QStringLiteral("Scrolling"));
    scrolling->setObjectName(QStringLiteral("layout-continuous"));
    auto* single =
        _menu->addAction(pvGlyphIcon(QMIconKind::layoutOneAtATime), QStringLiteral("One at a time"));
    single->setObjectName(QStringLiteral("layout-oneAtATime"));
    for (QAction* action : {scrolling, single}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(scrolling, &QAction::triggered, this, [c] { c->setLayout(PlayerLayout::continuous); });
    connect(single, &QAction::triggered, this, [c] { c->setLayout(PlayerLayout::oneAtATime); });
    autorun(format, [c, scrolling, single] {
        const bool continuous = c->layout() == PlayerLayout::continuous;
        scrolling->setChecked(continuous);
        single->setChecked(!continuous);
    });
    connect(format, &QAbstractButton::clicked, this, [this, format] {
        _menu->popup(format->mapToGlobal(QPoint(0, format->height())),
                     _menu->actions().value(_controller->layout.peek() == PlayerLayout::continuous ? 0 : 1));
    });
    auto* timer = new TestTimerBadge;
    bindProperty(timer, &TestTimerBadge::setRemaining, c->remaining);
    auto* timerBox = new QWidget;
    {
        using namespace layout;
        Row{timer}
            .margins(Space::none, Space::none, Space(kPvViewTimerRightInset), Space::none)
            .attachTo(timerBox);
    }
    _page = new ScreenPage(QStringLiteral("player"),
                           {.actions = {format, timerBox},
                            .retry = [c] { c->reload(); },
                            .globalActions = false,
                            .back = false,
                            .maxWidth = 0,
                            .names = {.loading = QStringLiteral("player-loading"),
                                      .error = QStringLiteral("player-error"),
                                      .empty = QStringLiteral("player-empty")}});
    _page->appBar()->setObjectName(QStringLiteral("player-bar"));
    _page->errorState()->messageLabel()->setObjectName(QStringLiteral("player-error-text"));
    // The failed page stands alone (no bar), so it offers the way back itself.
    _page->errorState()
        ->addTextAction(c->flash ? QStringLiteral("Back to Flash questions") : QStringLiteral("Back to tests"),
                        [c] { c->backToTests(); })
        ->setObjectName(QStringLiteral("player-error-back"));
    _page->setEmpty(QMIconKind::quiz, QStringLiteral("No questions in this test."));
    _page->bindTitle([c] {
        const int count = int(c->questions().size());
        return c->layout() == PlayerLayout::continuous ? PlayerTexts::answeredTitle(c->answeredCount(), count)
                                                       : PlayerTexts::positionTitle(c->currentIndex(), count);
    });
    _pages->addWidget(_page);
    _pages->addWidget(new QWidget); // the go player, built once the questions are there

    autorun(_pages, [this, c] {
        Page page = Page::player;
        if (c->loading())
            page = Page::loading;
        else if (c->error() && c->questions().empty())
            page = Page::error;
        else if (c->questions().empty())
            page = Page::empty;
        else if (c->goFlow)
            page = Page::go;
        if (page == Page::player && !_player) {
            _player = buildPlayer();
            _page->setContent(_player);
        }
        if (page == Page::go && !_go) {
            _go = new FlashGoPlayer(*c, _registry, _wide);
            QWidget* placeholder = _pages->widget(1);
            _pages->insertWidget(1, _go);
            delete placeholder;
        }
        switch (page) {
        case Page::loading:
            _page->setState(ScreenState::loading());
            break;
        case Page::error:
            _page->setState(ScreenState::failed(c->error().value_or(QString())));
            break;
        case Page::empty:
            _page->setState(ScreenState::empty());
            break;
        case Page::player:
        case Page::go:
            _page->setState(ScreenState::content());
            break;
        }
        // The bar and the footer belong to the questions: the states stand alone on the page.
        _page->appBar()->setVisible(page == Page::player);
        if (_below) _below->setVisible(page == Page::player);
        QWidget* shown = page == Page::go ? static_cast<QWidget*>(_go) : _page;
        const bool changed = _shown != page;
        _shown = page;
        _pages->setCurrentWidget(shown);
        // The player takes the focus at once, so the arrow keys (Enter in the go player) work.
        if (changed && page == Page::player) _player->setFocus(Qt::OtherFocusReason);
        if (changed && page == Page::go) _go->setFocus(Qt::OtherFocusReason);
    });
}

QWidget* TestPlayerView::buildPlayer()
{
    TestPlayerController* c = _controller.get();
    auto* player = new QWidget;
    player->setObjectName(QStringLiteral("player"));
    player->setFocusPolicy(Qt::StrongFocus);

    // Banners: a hand-in that failed, and a time-up not yet handed in.
    auto* failed = new QWidget;
    failed->setObjectName(QStringLiteral("player-submit-error"));
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->setContentsMargins(0, 0, 0, 0);
    autorun(failed, [failed, failedLayout, c] {
        const std::optional<QString> message = c->error();
        const bool shown = message.has_value() && !c->submitting() && !c->timeUp();
        failed->setVisible(shown);
        while (QLayoutItem* item = failedLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!shown) return;
        auto* banner =
            new QMStatusBanner(kPvViewNotHandedInTitle, QMStatusTone::caution, *message, QMIconKind::warning);
        banner->setObjectName(QStringLiteral("player-submit-error-banner"));
        failedLayout->addWidget(banner);
    });
    // Answers the server refused for good: which question and why, in the server's words; the
    // hand-in goes ahead without them.
    auto* refused = new QWidget;
    refused->setObjectName(QStringLiteral("player-refused"));
    auto* refusedLayout = new QVBoxLayout(refused);
    refusedLayout->setContentsMargins(0, 0, 0, 0);
    autorun(refused, [refused, refusedLayout, c] {
        const QMap<QString, QString> refusals = c->refusals();
        QStringList lines;
        const auto& all = c->questions();
        for (std::size_t i = 0; i < all.size(); ++i) {
            const QString id = all[i].questionId.value_or(QString());
            if (refusals.contains(id)) lines << PlayerTexts::refusedLine(int(i) + 1, refusals.value(id));
        }
        refused->setVisible(!lines.isEmpty());
        while (QLayoutItem* item = refusedLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (lines.isEmpty()) return;
        auto* banner = new QMStatusBanner(PlayerTexts::refusedTitle(int(lines.size())), QMStatusTone::caution,
                                          lines.join(QLatin1Char('\n')), QMIconKind::errorOutline);
        banner->setObjectName(QStringLiteral("player-refused-banner"));
        refusedLayout->addWidget(banner);
    });
    auto* timeUp = new QMStatusBanner(kPvViewTimeUpTitle, QMStatusTone::caution, kPvViewTimeUpDetail,
                                      QMIconKind::warning);
    timeUp->setObjectName(QStringLiteral("player-time-up"));
    bindVisible(timeUp, [c] { return c->timeUp() && !c->handedInOnTimeUp(); });

    // The question area: one layout at a time, each built when first needed.
    _area = new QStackedWidget;
    _area->setObjectName(QStringLiteral("question-area"));
    autorun(_area, [this, c] {
        c->layout();
        showLayout();
    });

    // Footer: Previous, then Next or Submit.
    auto* previous = new QMButton(
        QStringLiteral("Previous"), [c] { c->previous(); }, QMButtonVariant::secondary);
    previous->setObjectName(QStringLiteral("player-previous"));
    previous->setFullWidth(true);
    auto* nextButton = new QMButton(QStringLiteral("Next"), [c] { c->next(); });
    nextButton->setObjectName(QStringLiteral("player-next"));
    nextButton->setFullWidth(true);
    auto* submit = new QMButton(QStringLiteral("Submit"), [this] { confirmSubmit(); });
    submit->setObjectName(QStringLiteral("player-submit"));
    submit->setFullWidth(true);
    autorun(submit, [c, previous, nextButton, submit] {
        const bool continuous = c->layout() == PlayerLayout::continuous;
        const int count = int(c->questions().size());
        const int index = c->currentIndex();
        const bool last = index >= count - 1;
        previous->setVisible(!continuous && index > 0);
        nextButton->setVisible(!continuous && !last);
        submit->setVisible(continuous || last);
        submit->setBusy(c->submitting());
    });
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("player-footer"));
    {
        using namespace layout;
        Row{Grow{previous, 1}, Grow{nextButton, 1}, Grow{submit, 1}}
            .spacing(kPvViewFooterGap)
            .margins(kPvViewPageInset, Space::m, kPvViewPageInset, kPvViewPageInset)
            .attachTo(footer);
    }

    // The strips: vertical at the left of a wide window, horizontal above the footer of a
    // narrow one.
    auto goTo = [c](int index) { c->goTo(index); };
    auto* vertical = new QuestionNavStrip(Qt::Vertical, goTo);
    _horizontalStrip = new QuestionNavStrip(Qt::Horizontal, goTo);
    _horizontalStrip->setObjectName(QStringLiteral("question-nav-strip"));
    for (QuestionNavStrip* strip : {vertical, _horizontalStrip}) {
        autorun(strip, [strip, c] {
            strip->show(int(c->questions().size()), c->currentIndex(), [c](int i) { return c->statusAt(i); });
        });
    }
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    watchTheme(divider, [divider] {
        QPalette p = divider->palette();
        p.setColor(QPalette::Window, QMReadingColorsOf::reading(activeTheme()).border);
        divider->setPalette(p);
    });
    _leftColumn = new QWidget;
    {
        using namespace layout;
        Row{Column{vertical}.margins(Space::xs, Space::s), divider}
            .spacing(Space::none)
            .attachTo(_leftColumn);
    }
    _stripRow = new QWidget;
    {
        using namespace layout;
        Row{Grow{_horizontalStrip, 1}}.margins(Space::s, Space::xs).attachTo(_stripRow);
    }
    auto* main = new QWidget;
    {
        using namespace layout;
        Column{Column{failed, refused, timeUp}
                   .spacing(kPvViewBannerGap)
                   .margins(kPvViewPageInset, Space::s, kPvViewPageInset, Space::none),
               Grow{_area, 1}}
            .spacing(Space::none)
            .attachTo(main);
    }
    autorun(main, [this] {
        const bool wide = _wide();
        _leftColumn->setVisible(wide);
        _stripRow->setVisible(!wide);
    });
    {
        using namespace layout;
        Row{_leftColumn, Grow{main, 1}}.spacing(Space::none).attachTo(player);
    }
    // Under the questions: the horizontal strip of a narrow window, then Previous, Next, Submit.
    _below = layout::Column{_stripRow, footer}.spacing(Space::none).widget();
    _page->addFooter(_below);
    return player;
}

void TestPlayerView::showLayout()
{
    TestPlayerController* c = _controller.get();
    if (c->layout.peek() == PlayerLayout::continuous) {
        if (!_continuous) {
            _continuous = new ContinuousQuestionsLayout(*c, _registry, _wide);
            _area->addWidget(_continuous);
        }
        _area->setCurrentWidget(_continuous);
        // Keep the question in view when switching back to the scrolling list.
        const int index = c->currentIndex.peek();
        QMetaObject::invokeMethod(
            this, [c, index] { c->goTo(index); }, Qt::QueuedConnection);
    } else {
        if (!_single) {
            _single = new SingleQuestionLayout(*c, _registry, _wide);
            _area->addWidget(_single);
        }
        _area->setCurrentWidget(_single);
    }
}

void TestPlayerView::confirmSubmit()
{
    if (_asking || _controller->submitting.peek()) return;
    _asking = true;
    detach(pvAskSubmit(_controller, QPointer<TestPlayerView>(this), &_asking), lcPlayerView(),
           QStringLiteral("the hand-in question"));
}

void TestPlayerView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    _wide.set(width() >= wideFrom);
}

bool TestPlayerView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !_player || !_player->isVisible()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) return false;
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != _player && !_page->isAncestorOf(widget))) return false;
    if (pvKeepsArrowKeys(widget)) return false;
    if (key->key() == Qt::Key_Right)
        _controller->next();
    else
        _controller->previous();
    return true;
}

} // namespace qm
