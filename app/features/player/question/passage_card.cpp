#include "app/features/player/question/passage_card.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/layout.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/player_texts.h"
#include "mascot/reduced_motion.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr Space kPvPassageHeaderGap = Space::s;
constexpr int kPvPassageCardPadding = 16;
constexpr qreal kPvPassageFocusRingWidth = 2.0;
constexpr int kPvPassageFocusRadius = 6;
} // namespace

// ---- PassageScroll ----

PassageScroll::PassageScroll(ServiceRegistry& registry, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("passage-scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // As tall as the text, up to the limit: a scroll area would otherwise take every pixel its
    // column offers and leave a short passage in a tall empty box.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    viewport()->setAutoFillBackground(false);
    _content = new QWidget;
    _content->setAutoFillBackground(false);
    _view = new MarkdownV1View(QString(), registry, _content);
    _view->setObjectName(QStringLiteral("passage-text"));
    _view->setGapKey(gapKey);
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, barRoom, 0);
    column->addWidget(_view);
    column->addStretch(1);
    setWidget(_content);
    _content->installEventFilter(this);
    viewport()->installEventFilter(this);
    _animation = new QPropertyAnimation(verticalScrollBar(), "value", this);
    _animation->setDuration(followMs);
    _animation->setEasingCurve(QEasingCurve::OutCubic);
}

void PassageScroll::show(const QString& text, std::optional<int> gap)
{
    const bool textChanged = text != _view->source();
    const bool gapChanged = gap != _view->clozeGap();
    if (textChanged) _view->setSource(text);
    if (gapChanged || textChanged) _view->setClozeGap(gap);
    updateGeometry();
    if (textChanged || gapChanged) follow(textChanged);
}

void PassageScroll::setLimit(int limit)
{
    if (_limit == limit) return;
    _limit = limit;
    updateGeometry();
}

QSize PassageScroll::sizeHint() const
{
    const int width = viewport()->width() > 0 ? viewport()->width() : 600;
    const int content = _view->heightForWidth(qMax(1, width - barRoom));
    return {width, qMin(_limit, qMax(1, content))};
}

QSize PassageScroll::minimumSizeHint() const { return {0, qMin(_limit, sizeHint().height())}; }

std::optional<int> PassageScroll::gapTarget() const
{
    if (!_view->clozeGap()) return std::nullopt;
    const QRect gap = _view->gapRect(gapKey);
    if (gap.isEmpty()) return std::nullopt;
    const QPoint top = _view->mapTo(_content, gap.topLeft());
    const int target = top.y() - int(viewport()->height() * gapAt);
    return qBound(0, target, verticalScrollBar()->maximum());
}

void PassageScroll::follow(bool textChanged)
{
    _pending = true;
    _pendingText = _pendingText || textChanged;
    schedule();
}

void PassageScroll::schedule()
{
    if (_scheduled) return;
    _scheduled = true;
    QTimer::singleShot(0, this, [this] {
        _scheduled = false;
        tryFollow();
    });
}

void PassageScroll::tryFollow()
{
    if (!_pending) return;
    // Only while the area is shown; a layout still to come tries again when it resizes.
    if (!isVisible()) return;
    const std::optional<int> target = gapTarget();
    QScrollBar* bar = verticalScrollBar();
    if (_view->clozeGap() && (!target || bar->maximum() <= 0)) {
        if (bar->maximum() <= 0 && _content->height() <= viewport()->height() && _content->height() > 0 &&
            !_view->gapRect(gapKey).isEmpty()) {
            _pending = false; // laid out, nothing to scroll
            _pendingText = false;
        }
        return;
    }
    const bool textChanged = _pendingText;
    _pending = false;
    _pendingText = false;
    if (target) {
        _animation->stop();
        if (resolveReducedMotion(std::nullopt)) {
            bar->setValue(*target);
        } else {
            _animation->setStartValue(bar->value());
            _animation->setEndValue(*target);
            _animation->start();
        }
    } else if (textChanged) {
        _animation->stop();
        bar->setValue(0);
    }
}

bool PassageScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::Resize) {
        // A new width wraps the text anew: its height, and so this area's, follows.
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().width() != resize->size().width()) updateGeometry();
    }
    if ((watched == _content || watched == viewport()) && event->type() == QEvent::Resize && _pending)
        schedule();
    return QScrollArea::eventFilter(watched, event);
}

void PassageScroll::showEvent(QShowEvent* e)
{
    QScrollArea::showEvent(e);
    if (_pending) schedule();
}

// ---- PassageCard ----

class PassageCard::Header : public QMPressable
{
public:
    Header(PassageCard* card) : QMPressable(card), _card(card)
    {
        setObjectName(QStringLiteral("passage-header"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        _book = new QMIconView(QMIconKind::book, bookSize, QMIconView::ThemeColor([](const AppTheme& theme) {
                                   return QMTagColorsOf::secondaryText(theme);
                               }),
                               this);
        _heading = new QMLabel(
            QString(), [](const AppTheme& theme) { return theme.textTheme.titleSmall; }, this);
        _heading->setObjectName(QStringLiteral("passage-heading"));
        _heading->setWordWrap(true);
        _expand = new QMIconView(QMIconKind::expandLess, expandSize, QColor(), this);
        using namespace layout;
        Row{_book, Grow{_heading, 1}, _expand}.spacing(kPvPassageHeaderGap).margins(Space::xs).attachTo(this);
    }
    void set(const QString& heading, const QString& title, bool expanded)
    {
        _heading->setText(heading);
        _expand->setKind(expanded ? QMIconKind::expandLess : QMIconKind::expandMore);
        setAccessibleName((expanded ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title);
    }
    QString heading() const { return _heading->text(); }

protected:
    void activate() override { _card->_toggle(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!keyboardFocus()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(activeTheme().colorScheme.primary, kPvPassageFocusRingWidth));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kPvPassageFocusRadius,
                                kPvPassageFocusRadius);
    }

private:
    PassageCard* _card;
    QMIconView* _book;
    QMLabel* _heading;
    QMIconView* _expand;
};

PassageCard::PassageCard(ServiceRegistry& registry, std::function<void()> toggle, QWidget* parent)
    : QWidget(parent), _toggle(std::move(toggle))
{
    setObjectName(QStringLiteral("passage-card"));
    auto* content = new QWidget;
    _header = new Header(this);
    _header->setParent(content);
    _rule = new QWidget(content);
    _rule->setFixedHeight(1);
    _rule->setAutoFillBackground(true);
    watchTheme(_rule, [this] {
        QPalette p = _rule->palette();
        p.setColor(QPalette::Window, QMReadingColorsOf::reading(activeTheme()).border);
        _rule->setPalette(p);
    });
    _scroll = new PassageScroll(registry, content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_header);
    column->addSpacing(ruleGap);
    column->addWidget(_rule);
    column->addSpacing(ruleGap);
    column->addWidget(_scroll);
    auto* card = new QMCard(content, kPvPassageCardPadding, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

void PassageCard::show(const Values& values)
{
    _values = values;
    _header->set(heading(), PlayerTexts::passageTitle(values.title), values.expanded);
    _rule->setVisible(values.expanded);
    _scroll->setVisible(values.expanded);
    // The spacing items around the rule follow it.
    auto* column = static_cast<QVBoxLayout*>(_header->parentWidget()->layout());
    for (int i : {1, 3})
        if (auto* spacer = column->itemAt(i)->spacerItem())
            spacer->changeSize(0, values.expanded ? ruleGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->invalidate();
    _scroll->setLimit(values.bodyLimit);
    if (values.expanded) _scroll->show(values.body, values.highlightedGap);
}

QString PassageCard::heading() const
{
    return PlayerTexts::passageHeading(_values.title, _values.detail, _values.count);
}

QWidget* PassageCard::header() const { return _header; }

// ---- PassagePanel ----

PassagePanel::PassagePanel(TestPlayerController& controller, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent), _controller(controller)
{
    setObjectName(key);
    TestPlayerController* c = &controller;
    _card = new PassageCard(
        registry,
        [this, c] {
            if (_shownId) c->togglePassage(*_shownId);
        },
        this);
    _card->setMaximumWidth(maxWidth);
    _card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(px(Space::l), px(Space::s), px(Space::l), px(Space::s));
    row->addStretch(1);
    row->addWidget(_card, 100);
    row->addStretch(1);
    autorun(this, [this] { refresh(); });
}

int PassagePanel::bodyLimitFor(int limit) { return qMax(minBodyLimit, limit - bodyRoom); }

void PassagePanel::setLimit(int limit)
{
    if (_limit == limit) return;
    _limit = limit;
    refresh();
}

void PassagePanel::refresh()
{
    _shownId = _controller.shownPassageId();
    std::optional<qm::api::AttemptQuestionDto> source;
    if (_shownId) source = _controller.passageSource(*_shownId);
    const QString content = source ? source->stimulusContent.value_or(QString()) : QString();
    if (!_shownId || !source || content.isEmpty()) {
        setVisible(false);
        Q_EMIT changed();
        return;
    }
    const QString id = *_shownId;
    PassageCard::Values values;
    values.title = source->stimulusTitle;
    values.body = content;
    const auto range = _controller.passageRange(id);
    values.count = _controller.passageGroupSize(range.first);
    values.expanded = _controller.isPassageExpanded(id);
    values.bodyLimit = bodyLimitFor(_limit);
    values.detail = _controller.passageDetail(id);
    values.highlightedGap = _controller.highlightedGap(id);
    _card->show(values);
    setVisible(true);
    Q_EMIT changed();
}

// ---- PassageMarker ----

PassageMarker::PassageMarker(TestPlayerController& controller, int index, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("passage-marker-") + QString::number(index));
    const auto& questions = controller.questions.peek();
    if (index < 0 || index >= int(questions.size())) return;
    const auto& question = questions[std::size_t(index)];
    if (!question.stimulusId) return;
    const QString stimulus = *question.stimulusId;
    const auto range = controller.passageRange(stimulus);
    auto* icon = new QMIconView(QMIconKind::book, iconSize, QMIconView::ThemeColor([](const AppTheme& theme) {
                                    return QMTagColorsOf::secondaryText(theme);
                                }),
                                this);
    _label = new QMLabel(
        PlayerTexts::passageMarker(range.first + 1, range.second + 1, question.stimulusTitle),
        secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; }), this);
    _label->setWordWrap(true);
    TestPlayerController* c = &controller;
    auto* show = new QMButton(
        QStringLiteral("Show passage"), [c, stimulus] { c->showPassage(stimulus); }, QMButtonVariant::text,
                       this);
    show->setCompact(true);
    show->setObjectName(QStringLiteral("show-passage-") + QString::number(index));
    using namespace layout;
    Row{icon, Grow{_label, 1}, show}.spacing(Space::s).attachTo(this);
}

QString PassageMarker::text() const { return _label ? _label->text() : QString(); }

} // namespace qm
