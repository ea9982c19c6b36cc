#include "app/features/player/question/question_layouts.h"

#include "app/core/screen/layout.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/passage_card.h"
#include "app/features/player/question/player_texts.h"
#include "app/features/player/question/question_card.h"
#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qm {

namespace {

constexpr int kPvLayoutPageInset = 16; // the page insets left, right and at the top
constexpr Space kPvLayoutSectionLineGap = Space::xs;

QScrollArea* pvPlayerScrollArea(QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("questions-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

// A widget holding `column` centred, at most playerColumnWidth wide, inside the page insets.
QWidget* pvCentredColumn(QVBoxLayout* column)
{
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* holder = new QWidget(page);
    holder->setMaximumWidth(playerColumnWidth);
    // The column takes the width it is given (at most 720), never the width its text would like.
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    holder->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(kPvLayoutPageInset, kPvLayoutPageInset, kPvLayoutPageInset, kPvLayoutPageInset);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(holder, 100);
    row->addStretch(1);
    return page;
}

QString pvSectionKey(const qm::api::TestSectionDto& section)
{
    return QStringLiteral("section-header-") + QString::number(section.position.value_or(0));
}

} // namespace

// ---- SectionHeader ----

SectionHeader::SectionHeader(const qm::api::TestSectionDto& section, QWidget* parent) : QWidget(parent)
{
    setObjectName(pvSectionKey(section));
    _title = new QMLabel(
        PlayerTexts::sectionTitle(section),
        [](const AppTheme& theme) {
            return theme.textTheme.titleSmall.withLetterSpacing(titleLetterSpacing);
        },
        this);
    _title->setWordWrap(true);
    _sub = new QMLabel(PlayerTexts::sectionSubLine(section),
                       secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; }),
                       this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kPvLayoutSectionLineGap));
    column->addWidget(_title);
    column->addWidget(_sub);
    const QString instructions = section.instructions.value_or(QString());
    if (!instructions.isEmpty()) {
        auto* italic = new QMLabel(
            instructions, [](const AppTheme& theme) { return theme.textTheme.bodyMedium.withItalic(); },
            this);
        italic->setObjectName(QStringLiteral("section-instructions"));
        italic->setWordWrap(true);
        column->addWidget(italic);
    }
    if (PlayerTexts::sectionIsShort(section)) {
        _warning = new QMLabel(
            PlayerTexts::shortSectionWarning,
            [](const AppTheme& theme) {
                return theme.textTheme.bodySmall.withColor(cautionTextColor(theme.colorScheme.brightness));
            },
            this);
        _warning->setObjectName(QStringLiteral("section-short"));
        _warning->setWordWrap(true);
        column->addWidget(_warning);
    }
    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    watchTheme(divider, [divider] {
        QPalette p = divider->palette();
        p.setColor(QPalette::Window, QMReadingColorsOf::reading(activeTheme()).border);
        divider->setPalette(p);
    });
    column->addSpacing(px(Space::xs));
    column->addWidget(divider);
    column->addSpacing(afterGap);
}

QString SectionHeader::title() const { return _title->text(); }
QString SectionHeader::subLine() const { return _sub->text(); }

// ---- SingleQuestionLayout ----

SingleQuestionLayout::SingleQuestionLayout(TestPlayerController& controller, ServiceRegistry& registry,
                                           const Observable<bool>& wide, QWidget* parent)
    : QWidget(parent), _controller(controller), _registry(registry), _wide(wide)
{
    setObjectName(QStringLiteral("single-question"));
    _panel = new PassagePanel(controller, registry, this);
    _scroll = pvPlayerScrollArea(this);
    _column = new QVBoxLayout;
    _column->setSpacing(0);
    _column->addStretch(1);
    _scroll->setWidget(pvCentredColumn(_column));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_panel);
    column->addWidget(_scroll, 1);
    autorun(this, [this] {
        _controller.questions();
        show(_controller.currentIndex());
    });
}

void SingleQuestionLayout::show(int index)
{
    const auto& questions = _controller.questions.peek();
    if (index < 0 || index >= int(questions.size())) return;
    const auto& question = questions[std::size_t(index)];
    const QString id = question.questionId.value_or(QString());
    if (_card && id == _shownId && index == _shownIndex) return;
    _shownId = id;
    _shownIndex = index;
    const bool hadFocus = _card && _card->isAncestorOf(QApplication::focusWidget());
    delete _section;
    _section = nullptr;
    delete _card;
    _card = nullptr;
    if (auto section = _controller.sectionOf(index)) {
        _section = new SectionHeader(*section);
        _column->insertWidget(0, _section);
    }
    _card = new QuestionCard(_controller, _registry, index, question, false, _wide);
    _column->insertWidget(_section ? 1 : 0, _card);
    _scroll->verticalScrollBar()->setValue(0);
    if (hadFocus) window()->setFocus();
}

void SingleQuestionLayout::resizeEvent(QResizeEvent* e)
{
    _panel->setLimit(int(e->size().height() * PassagePanel::areaShare));
    _panel->setMaximumHeight(int(e->size().height() * PassagePanel::areaShare));
    QWidget::resizeEvent(e);
}

// ---- ContinuousQuestionsLayout ----

ContinuousQuestionsLayout::ContinuousQuestionsLayout(TestPlayerController& controller,
                                                     ServiceRegistry& registry, const Observable<bool>& wide,
                                                     QWidget* parent)
    : QWidget(parent), _controller(controller), _registry(registry), _wide(wide)
{
    setObjectName(QStringLiteral("continuous-questions"));
    _scroll = pvPlayerScrollArea(this);
    _panel = new PassagePanel(controller, registry, this);
    connect(_panel, &PassagePanel::changed, this, [this] { reportSoon(); });
    _idle = new QTimer(this);
    _idle->setSingleShot(true);
    connect(_idle, &QTimer::timeout, this, [this] { buildIdle(); });
    _scrollAnimation = new QVariantAnimation(this);
    _scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _scroll->verticalScrollBar()->setValue(value.toInt()); });
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        buildInSight();
        const bool moving = _scrollAnimation->state() == QAbstractAnimation::Running;
        if (!moving) holdIdleBuilds();
        // A scroll of the student's own (not a jump, its movement, or cards built above).
        if (!moving && !_jumping && !_building) _controller.releaseJumpPassage();
        report();
    });
    QPointer<ContinuousQuestionsLayout> self(this);
    _controller.setScroller(
        [self](const PlayerScrollRequest& request) { return self && self->scrollTo(request); });
    autorun(this, [this] {
        _controller.questions();
        rebuild();
    });
}

ContinuousQuestionsLayout::~ContinuousQuestionsLayout() { _controller.setScroller({}); }

bool ContinuousQuestionsLayout::scrollTo(const PlayerScrollRequest& request)
{
    if (!isVisible() || request.index < 0 || request.index >= int(_slots.size())) return false;
    const bool was = _jumping;
    _jumping = true;
    const bool scrolled = scrollToNow(request);
    _jumping = was;
    return scrolled;
}

bool ContinuousQuestionsLayout::scrollToNow(const PlayerScrollRequest& request)
{
    QScrollBar* bar = _scroll->verticalScrollBar();
    // Blank slots between here and there: the way is not known to the pixel, so the list jumps
    // (an animation would end where the blanks said, not where the cards are).
    const int from = visibleQuestions().empty() ? 0 : visibleQuestions().front();
    bool blanksOnTheWay = false;
    for (int i = qMin(from, request.index); i <= qMax(from, request.index); ++i)
        if (!_cards[std::size_t(i)]) blanksOnTheWay = true;
    holdIdleBuilds();
    const int shift = buildAt(request.index);
    keepInPlace(shift);
    QuestionCard* card = _cards[std::size_t(request.index)];
    if (!card || card->objectName() != request.key) return false;
    if (!card->isVisible()) card->show();
    if (blanksOnTheWay) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A question that opens a section comes into sight with its section's heading.
    QWidget* head = _sectionHeads[std::size_t(request.index)];
    QWidget* anchor = head ? head : card;
    const int top = anchor->mapTo(_scroll->widget(), QPoint(0, 0)).y();
    // The panel shows the target's passage now (the controller set it): never over the target.
    _panel->refresh();
    placePanel();
    const int covered = _panel->isVisible() ? _panel->geometry().bottom() + 1 + px(Space::s) : 0;
    const int below = qMax(int(_scroll->viewport()->height() * request.viewportFraction), covered);
    const int target = qBound(0, top - below, bar->maximum());
    _scrollAnimation->stop();
    if (blanksOnTheWay || resolveReducedMotion(std::nullopt)) {
        bar->setValue(target);
    } else {
        _scrollAnimation->setDuration(int(request.duration.count()));
        _scrollAnimation->setStartValue(bar->value());
        _scrollAnimation->setEndValue(target);
        _scrollAnimation->start();
    }
    return true;
}

void ContinuousQuestionsLayout::rebuild()
{
    const auto& questions = _controller.questions.peek();
    std::vector<QString> ids;
    ids.reserve(questions.size());
    for (const auto& question : questions)
        ids.push_back(question.questionId.value_or(QString()));
    if (_list && ids == _builtIds) return;
    _builtIds = ids;
    _idle->stop();
    _cards.assign(questions.size(), nullptr);
    _slots.assign(questions.size(), nullptr);
    _sectionHeads.assign(questions.size(), nullptr);
    _built = 0;
    _nextToBuild = 0;
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < int(questions.size()); ++i) {
        if (auto section = _controller.sectionStartingAt(i)) {
            auto* head = new SectionHeader(*section);
            column->addWidget(head);
            _sectionHeads[std::size_t(i)] = head;
        }
        if (_controller.startsPassageGroup(i)) {
            column->addWidget(new PassageMarker(_controller, i));
            column->addSpacing(px(Space::s));
        }
        auto* slot = new QWidget;
        slot->setFixedHeight(_slotHeight);
        column->addWidget(slot);
        column->addSpacing(cardGap);
        _slots[std::size_t(i)] = slot;
    }
    column->addSpacing(endGap);
    column->addStretch(1);
    _column = column;
    QWidget* list = pvCentredColumn(column);
    delete _scroll->takeWidget();
    _list = list;
    _scroll->setWidget(list);
    // The cards that fill the first screen now; the rest when the loop is idle.
    const int sight = qMax(_scroll->viewport()->height(), window()->height());
    int filled = 0;
    for (int i = 0; i < int(_slots.size()) && filled < sight; ++i) {
        buildAt(i);
        if (QuestionCard* card = _cards[std::size_t(i)])
            filled += card->heightForWidth(columnWidth()) + cardGap;
    }
    // The rest a little at a time, paints and input going first.
    if (_built < int(_cards.size())) _idle->start(roundGapMs);
    reportSoon();
}

void ContinuousQuestionsLayout::holdIdleBuilds()
{
    // The next frames belong to what the student just did.
    if (_idle->isActive() && !_building) _idle->start(quietMs);
}

QuestionCard* ContinuousQuestionsLayout::cardAt(int index)
{
    if (index < 0 || index >= int(_cards.size())) return nullptr;
    if (!_cards[std::size_t(index)]) keepInPlace(buildAt(index));
    return _cards[std::size_t(index)];
}

int ContinuousQuestionsLayout::columnWidth() const
{
    // Before the first layout the viewport has no width of its own yet: the window's stands in.
    const int viewport = _scroll->viewport()->width();
    const int room =
        (viewport > playerColumnWidth / 4 ? viewport : window()->width()) - 2 * kPvLayoutPageInset;
    return room > 0 ? qMin(playerColumnWidth, room) : playerColumnWidth;
}

int ContinuousQuestionsLayout::buildAt(int index)
{
    if (index < 0 || index >= int(_slots.size()) || _cards[std::size_t(index)] || !_column) return 0;
    const auto& questions = _controller.questions.peek();
    if (index >= int(questions.size())) return 0;
    QWidget* slot = _slots[std::size_t(index)];
    const int slotTop = slot->mapTo(_list, QPoint(0, 0)).y();
    const int slotHeight = slot->height();
    const bool above = slot->isVisible() && slotTop < _scroll->verticalScrollBar()->value();
    auto* card = new QuestionCard(_controller, _registry, index, questions[std::size_t(index)], true, _wide);
    const int width = slot->width() > 0 ? slot->width() : columnWidth();
    const int height = card->heightForWidth(width);
    delete _column->replaceWidget(slot, card);
    delete slot;
    if (_list->isVisible()) card->show();
    _slots[std::size_t(index)] = card;
    _cards[std::size_t(index)] = card;
    ++_built;
    _resized = true;
    while (_nextToBuild < int(_cards.size()) && _cards[std::size_t(_nextToBuild)])
        ++_nextToBuild;
    return above ? height - slotHeight : 0;
}

bool ContinuousQuestionsLayout::isInSight(QWidget* slot, int margin) const
{
    QWidget* area = _scroll->viewport();
    const int top = slot->mapTo(area, QPoint(0, 0)).y();
    return top < area->height() + margin && top + slot->height() > -margin;
}

void ContinuousQuestionsLayout::buildInSight()
{
    if (_building || _built == int(_cards.size()) || !_list) return;
    _building = true;
    int shift = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (!_cards[i] && isInSight(_slots[i], 0)) shift += buildAt(int(i));
    keepInPlace(shift);
    _building = false;
}

void ContinuousQuestionsLayout::buildIdle()
{
    if (_building || !_list) return;
    _building = true;
    QElapsedTimer spent;
    spent.start();
    int shift = 0;
    int measured = 0;
    int heights = 0;
    do {
        // What comes into sight first (a jump, a scroll), then the rest from the top.
        int index = -1;
        for (std::size_t i = 0; i < _slots.size() && index < 0; ++i)
            if (!_cards[i] && isInSight(_slots[i], _scroll->viewport()->height())) index = int(i);
        if (index < 0) index = _nextToBuild;
        if (index >= int(_cards.size())) break;
        shift += buildAt(index);
        if (QuestionCard* card = _cards[std::size_t(index)]) {
            heights += card->heightForWidth(columnWidth());
            ++measured;
        }
    } while (spent.elapsed() < idleBudgetMs && _built < int(_cards.size()));
    // The blanks still waiting take the height the cards turn out to have.
    if (measured > 0) {
        const int average = heights / measured;
        if (qAbs(average - _slotHeight) > _slotHeight / 4) {
            _slotHeight = average;
            QScrollBar* bar = _scroll->verticalScrollBar();
            for (std::size_t i = 0; i < _slots.size(); ++i) {
                if (_cards[i]) continue;
                QWidget* slot = _slots[i];
                if (slot->isVisible() && slot->mapTo(_list, QPoint(0, 0)).y() < bar->value())
                    shift += average - slot->height();
                slot->setFixedHeight(average);
            }
            _resized = true;
        }
    }
    keepInPlace(shift);
    _building = false;
    if (_built < int(_cards.size())) _idle->start(roundGapMs);
    reportSoon();
}

void ContinuousQuestionsLayout::keepInPlace(int shift)
{
    if (shift == 0 && !_resized) return;
    _resized = false;
    // The list takes its new height now, so the scroll position can follow what grew above it, and
    // no frame shows the column squeezed into the list's old height (a few cards a pixel short,
    // what is on screen moved by as much) until the scroll area's own turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (shift == 0) return;
    QScrollBar* bar = _scroll->verticalScrollBar();
    const bool was = _building;
    _building = true;
    bar->setValue(bar->value() + shift);
    if (_scrollAnimation->state() == QAbstractAnimation::Running) {
        _scrollAnimation->setStartValue(_scrollAnimation->startValue().toInt() + shift);
        _scrollAnimation->setEndValue(_scrollAnimation->endValue().toInt() + shift);
    }
    _building = was;
}

void ContinuousQuestionsLayout::placePanel()
{
    const int limit = int(height() * PassagePanel::areaShare);
    _panel->setLimit(limit);
    _panel->setMaximumHeight(limit);
    const int panelHeight = qMin(limit, _panel->sizeHint().height());
    _panel->setGeometry(0, 0, width(), panelHeight);
    _panel->raise();
}

void ContinuousQuestionsLayout::resizeEvent(QResizeEvent* e)
{
    _scroll->setGeometry(0, 0, e->size().width(), e->size().height());
    placePanel();
    QWidget::resizeEvent(e);
    reportSoon();
}

void ContinuousQuestionsLayout::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    reportSoon();
}

void ContinuousQuestionsLayout::reportSoon()
{
    if (_reportPending) return;
    _reportPending = true;
    QTimer::singleShot(0, this, [this] {
        _reportPending = false;
        placePanel();
        report();
    });
}

std::vector<int> ContinuousQuestionsLayout::visibleQuestions() const
{
    std::vector<int> shown;
    QWidget* area = _scroll->viewport();
    if (!area->isVisible() || area->height() <= 0) return shown;
    const int top = area->mapToGlobal(QPoint(0, 0)).y();
    const int height = area->height();
    const std::size_t keys = _controller.questionKeys().size();
    const std::size_t count = qMin(keys, _cards.size());
    for (std::size_t i = 0; i < count; ++i) {
        QuestionCard* card = _cards[i];
        if (!card || !card->isVisible() || card->height() <= 0) continue;
        const int y = card->mapToGlobal(QPoint(0, 0)).y();
        if (y < top + height && y + card->height() > top) shown.push_back(card->index());
    }
    return shown;
}

void ContinuousQuestionsLayout::report()
{
    if (!isVisible()) return;
    _controller.onVisibleQuestionsChanged(visibleQuestions());
}

} // namespace qm
