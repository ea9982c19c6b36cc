#include "app/features/player/views/flash_go_player.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/passage_card.h"
#include "app/features/player/question/player_texts.h"
#include "app/features/player/question/question_card.h"
#include "app/features/player/question/question_layouts.h"
#include "app/features/player/widgets/flash_verdict_overlay.h"
#include "app/features/player/widgets/player_vasker.h"
#include "app/features/player/widgets/test_timer_badge.h"
#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kPvGoPageInset = 16;
constexpr int kPvGoTimerRightInset = 16;
constexpr Space kPvGoFooterGap = Space::m;
constexpr Space kPvGoFailedGap = Space::s;
} // namespace

FlashGoPlayer::FlashGoPlayer(TestPlayerController& controller, ServiceRegistry& registry,
                             const Observable<bool>& wide, QWidget* parent)
    : QWidget(parent), _controller(controller), _registry(registry), _wide(wide)
{
    setObjectName(QStringLiteral("flash-go-player"));
    setFocusPolicy(Qt::StrongFocus);
    TestPlayerController* c = &controller;

    auto* close = new QMIconButton(QMIconKind::close, QStringLiteral("Stop here"));
    close->setObjectName(QStringLiteral("flash-close"));
    close->setAccessibleName(QStringLiteral("Stop here"));
    connect(close, &QAbstractButton::clicked, this, [c] { c->leave(); });
    auto* timer = new TestTimerBadge;
    bindProperty(timer, &TestTimerBadge::setRemaining, c->remaining);
    auto* timerBox = new QWidget;
    {
        using namespace layout;
        Row{timer}
            .margins(Space::none, Space::none, Space(kPvGoTimerRightInset), Space::none)
            .attachTo(timerBox);
    }
    _page = new ScreenPage(QStringLiteral("flash"),
                           {.actions = {timerBox},
                            .globalActions = false,
                            .back = false,
                            .leading = close,
                            .maxWidth = 0},
                           this);
    _bar = _page->appBar();
    _bar->setObjectName(QStringLiteral("flash-bar"));
    _page->bindTitle([c] { return PlayerTexts::positionTitle(c->currentIndex(), int(c->questions().size())); });
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("flash-body"));
    auto* progress = new QMProgressBar(0.0);
    _progress = progress;
    progress->setObjectName(QStringLiteral("flash-progress"));
    autorun(progress, [progress, c] {
        const int count = int(c->questions().size());
        progress->setValue(count > 0 ? double(c->currentIndex() + 1) / count : 0.0);
    });
    _panel = new PassagePanel(controller, registry);
    _panel->installEventFilter(this);
    _questionArea = new QWidget;
    _questionArea->setObjectName(QStringLiteral("flash-question-area"));
    _questionArea->installEventFilter(this);

    // Footer: the mascot and Go, or after a failed hand-in the sentence, Leave and Try again.
    _footerGo = new QWidget;
    _goButton = new QMButton(QStringLiteral("Go"), [c] { c->go(); });
    _goButton->setObjectName(QStringLiteral("flash-go"));
    _goButton->setFullWidth(true);
    {
        using namespace layout;
        Row{new PlayerVasker(controller, Qt::Horizontal), Grow{_goButton, 1}}
            .spacing(Space::none)
            .attachTo(_footerGo);
    }
    _footerFailed = new QWidget;
    _failedText = new QMLabel(QString(), [](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withColor(cautionTextColor(theme.colorScheme.brightness));
    });
    _failedText->setObjectName(QStringLiteral("flash-submit-error"));
    _failedText->setWordWrap(true);
    auto* leave = new QMButton(
        QStringLiteral("Leave"), [c] { c->leave(); }, QMButtonVariant::secondary);
    leave->setObjectName(QStringLiteral("flash-submit-leave"));
    leave->setFullWidth(true);
    auto* retry = new QMButton(QStringLiteral("Try again"), [c] { c->submit(); });
    retry->setObjectName(QStringLiteral("flash-submit-retry"));
    retry->setFullWidth(true);
    {
        using namespace layout;
        Column{_failedText, Row{Grow{leave, 1}, Grow{retry, 1}}.spacing(kPvGoFooterGap)}
            .spacing(kPvGoFailedGap)
            .attachTo(_footerFailed);
    }
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("flash-footer"));
    _footer = footer;
    {
        using namespace layout;
        Column{_footerGo, _footerFailed}
            .spacing(Space::none)
            .margins(Space(kPvGoPageInset), Space::m, Space(kPvGoPageInset), Space(kPvGoPageInset))
            .attachTo(footer);
    }
    {
        using namespace layout;
        Column{progress, _panel, Grow{_questionArea, 1}}.spacing(Space::none).attachTo(_body);
    }
    _page->setContent(_body);
    _page->addFooter(footer);
    {
        using namespace layout;
        Column{_page}.spacing(Space::none).attachTo(this);
    }
    autorun(_footerGo, [this] { refreshFooter(); });
    autorun(_questionArea, [this, c] {
        c->questions();
        showQuestion(c->currentIndex());
    });
    autorun(_body, [this] { refreshVerdict(); });
}

void FlashGoPlayer::refreshFooter()
{
    TestPlayerController* c = &_controller;
    const std::optional<QString> error = c->error();
    const bool failed = c->finishing() && !c->submitting() && error.has_value();
    _footerFailed->setVisible(failed);
    _footerGo->setVisible(!failed);
    if (failed) _failedText->setText(*error + QLatin1Char('\n') + notCountedText);
    _goButton->setLabel(c->currentHasNoOptions() ? QStringLiteral("Skip") : QStringLiteral("Go"));
    const bool busy = c->going() || c->finishing();
    _goButton->setBusy(busy);
    if (c->canGo())
        _goButton->setOnPressed([c] { c->go(); });
    else
        _goButton->setOnPressed({});
}

void FlashGoPlayer::refreshVerdict()
{
    TestPlayerController* c = &_controller;
    const std::optional<bool> verdict = c->verdict();
    if (!verdict) {
        delete _overlay;
        _overlay = nullptr;
        return;
    }
    if (_overlay) return;
    std::optional<MascotPose> pose;
    int seq = 0;
    if (c->reactions()) {
        if (const std::optional<VaskerReaction> reaction = c->vaskerReaction.peek()) {
            pose = reaction->pose;
            seq = reaction->seq;
        }
    }
    _overlay = new FlashVerdictOverlay(*verdict, pose, seq, _page);
    _overlay->setGeometry(verdictRect());
    _overlay->show();
    _overlay->raise();
    _overlay->setFocus(Qt::OtherFocusReason);
}

void FlashGoPlayer::showQuestion(int index)
{
    const auto& questions = _controller.questions.peek();
    if (index < 0 || index >= int(questions.size())) return;
    const auto& question = questions[std::size_t(index)];
    const QString id = question.questionId.value_or(QString());
    if (_scroll && id == _shownId) return;
    _shownId = id;

    auto* scroll = new QScrollArea(_questionArea);
    scroll->setObjectName(QStringLiteral("flash-question-") + id);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(playerColumnWidth);
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    _card = new QuestionCard(_controller, _registry, index, question, false, _wide, holder);
    column->addWidget(_card);
    column->addStretch(1);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(kPvGoPageInset, kPvGoPageInset, kPvGoPageInset, kPvGoPageInset);
    row->addStretch(1);
    row->addWidget(holder, 100);
    row->addStretch(1);
    scroll->setWidget(page);
    scroll->setGeometry(_questionArea->rect());
    scroll->show();

    QPointer<QScrollArea> old = _scroll;
    _scroll = scroll;
    if (_slide) {
        _slide->stop();
        delete _slide;
        _slide = nullptr;
    }
    const bool animate = old && !resolveReducedMotion(std::nullopt) && isVisible();
    if (!animate) {
        delete old.data();
        return;
    }
    const int shift = int(_questionArea->width() * slideShare);
    _slide = new QParallelAnimationGroup(this);
    auto addFade = [this](QWidget* widget, double from, double to) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(from);
        widget->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity");
        fade->setDuration(slideMs);
        fade->setStartValue(from);
        fade->setEndValue(to);
        _slide->addAnimation(fade);
    };
    auto addMove = [this](QWidget* widget, QPoint from, QPoint to) {
        auto* move = new QPropertyAnimation(widget, "pos");
        move->setDuration(slideMs);
        move->setEasingCurve(QEasingCurve::OutCubic);
        move->setStartValue(from);
        move->setEndValue(to);
        _slide->addAnimation(move);
    };
    addFade(scroll, 0.0, 1.0);
    addMove(scroll, QPoint(shift, 0), QPoint(0, 0));
    addFade(old, 1.0, 0.0);
    addMove(old, QPoint(0, 0), QPoint(-shift, 0));
    connect(_slide, &QAbstractAnimation::finished, this, [this, old, scroll] {
        delete old.data();
        if (scroll) {
            scroll->setGraphicsEffect(nullptr);
            scroll->setGeometry(_questionArea->rect());
        }
        _slide->deleteLater();
        _slide = nullptr;
    });
    _slide->start();
}

void FlashGoPlayer::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        _controller.go();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        // The system's back never closes the page by itself: the flow decides.
        _controller.leave();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void FlashGoPlayer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    updatePanelLimit();
    if (_scroll) _scroll->setGeometry(_questionArea->rect());
    if (_overlay) _overlay->setGeometry(verdictRect());
}

QRect FlashGoPlayer::verdictRect() const
{
    // Everything under the bar: the progress, the question and the footer.
    return QRect(0, _bar->height(), _page->width(), _page->height() - _bar->height());
}

void FlashGoPlayer::updatePanelLimit()
{
    const int room = _body->height() - _progress->height();
    if (room <= 0) return; // not laid out yet
    const int limit = int(room * PassagePanel::areaShare);
    if (limit == _panel->limit() && _panel->maximumHeight() == limit) return;
    _panel->setLimit(limit);
    _panel->setMaximumHeight(limit);
}

bool FlashGoPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // The room changes with the footer (the failed hand-in's sentence) and is first known once
    // the panel shows.
    if ((watched == _questionArea && event->type() == QEvent::Resize) ||
        (watched == _panel && (event->type() == QEvent::Show || event->type() == QEvent::Hide)))
        updatePanelLimit();
    if (watched == _questionArea && event->type() == QEvent::Resize && _scroll && !_slide)
        _scroll->setGeometry(_questionArea->rect());
    if (watched == _questionArea && event->type() == QEvent::Resize && _overlay)
        _overlay->setGeometry(verdictRect());
    return QWidget::eventFilter(watched, event);
}

void FlashGoPlayer::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (_scroll) _scroll->setGeometry(_questionArea->rect());
}

} // namespace qm
