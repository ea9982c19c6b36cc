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
                return theme.textTheme.bodySmall.withColor(QColor::fromRgba(playerColors::attention));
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
    _scrollAnimation = new QVariantAnimation(this);
    _scrollAnimation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { _scroll->verticalScrollBar()->setValue(value.toInt()); });
    connect(_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { report(); });
    QPointer<ContinuousQuestionsLayout> self(this);
    _controller.setScroller([self](const PlayerScrollRequest& request) {
        if (!self || !self->isVisible()) return false;
        QuestionCard* card = nullptr;
        for (QuestionCard* candidate : self->_cards)
            if (candidate->objectName() == request.key) card = candidate;
        if (!card || !card->isVisible()) return false;
        QScrollBar* bar = self->_scroll->verticalScrollBar();
        const int top = card->mapTo(self->_scroll->widget(), QPoint(0, 0)).y();
        const int target = qBound(
            0, top - int(self->_scroll->viewport()->height() * request.viewportFraction), bar->maximum());
        self->_scrollAnimation->stop();
        if (resolveReducedMotion(std::nullopt)) {
            bar->setValue(target);
        } else {
            self->_scrollAnimation->setDuration(int(request.duration.count()));
            self->_scrollAnimation->setStartValue(bar->value());
            self->_scrollAnimation->setEndValue(target);
            self->_scrollAnimation->start();
        }
        return true;
    });
    autorun(this, [this] {
        _controller.questions();
        rebuild();
    });
}

ContinuousQuestionsLayout::~ContinuousQuestionsLayout() { _controller.setScroller({}); }

void ContinuousQuestionsLayout::rebuild()
{
    const auto& questions = _controller.questions.peek();
    std::vector<QString> ids;
    ids.reserve(questions.size());
    for (const auto& question : questions)
        ids.push_back(question.questionId.value_or(QString()));
    if (_list && ids == _builtIds) return;
    _builtIds = ids;
    _cards.clear();
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    for (int i = 0; i < int(questions.size()); ++i) {
        if (auto section = _controller.sectionStartingAt(i)) column->addWidget(new SectionHeader(*section));
        if (_controller.startsPassageGroup(i)) {
            column->addWidget(new PassageMarker(_controller, i));
            column->addSpacing(px(Space::s));
        }
        auto* card = new QuestionCard(_controller, _registry, i, questions[std::size_t(i)], true, _wide);
        column->addWidget(card);
        column->addSpacing(cardGap);
        _cards.push_back(card);
    }
    column->addSpacing(endGap);
    column->addStretch(1);
    QWidget* list = pvCentredColumn(column);
    delete _scroll->takeWidget();
    _list = list;
    _scroll->setWidget(list);
    reportSoon();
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
        if (!card->isVisible() || card->height() <= 0) continue;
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
