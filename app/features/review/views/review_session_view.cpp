#include "app/features/review/views/review_session_view.h"

#include "app/core/markdown/question_figure.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/review/controllers/review_session_controller.h"
#include "app/features/review/widgets/projector_type.h"
#include "app/features/review/widgets/review_ended_pane.h"
#include "app/features/review/widgets/review_lists_panel.h"
#include "app/features/review/widgets/review_option_row.h"
#include "format/cloze_gaps.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr int kSessionBarPadH = 24;
constexpr int kSessionBarPadV = 12;
constexpr qreal kSessionBarTitleSize = 24;
constexpr qreal kSessionBarSatSize = 18;
constexpr qreal kSessionPillTextSize = 20;
constexpr int kSessionPillPadH = 16;
constexpr int kSessionPillPadV = 6;
constexpr int kSessionProgressHeight = 4;
constexpr int kSessionPagePadding = 24;
constexpr int kSessionFooterPadH = 24;
constexpr int kSessionFooterPadV = 14;
constexpr int kSessionOptionGap = 12;
constexpr int kSessionColumnGap = 20;
constexpr qreal kSessionPassageSize = 21;
constexpr qreal kSessionPassageLineHeight = 1.4;
constexpr qreal kSessionStemSize = 34;
constexpr qreal kSessionStemLineHeight = 1.3;
constexpr qreal kSessionAnswerSize = 21;
constexpr qreal kSessionAnswerLineHeight = 1.4;
constexpr qreal kSessionModelAnswerHeadingSize = 22;
constexpr qreal kSessionFooterLineSize = 19;
constexpr qreal kSessionHintSize = 15;
constexpr qreal kSessionErrorSize = 21;
constexpr int kSessionLeaveHeight = 48;
constexpr qreal kSessionLeaveLabelSize = 18;
constexpr int kSessionSpinnerSize = 48;
constexpr qreal kSessionSpinnerStroke = 4;
constexpr int kSessionPassageRadius = 14;
constexpr int kSessionPassagePad = 20;
constexpr qreal kSessionPassageGlyph = 26;
constexpr qreal kSessionPassageHeaderSize = 20;
constexpr int kSessionErrorMaxWidth = 640;

const QString kSessionHintRevealed = QStringLiteral("← → to move");
const QString kSessionHintChecking = QStringLiteral("Tap an option to check it · ← → to move");

QColor reviewSecondary(const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }

// One line of server text cut with an ellipsis.
class ReviewElidedLabel : public QWidget
{
public:
    ReviewElidedLabel(StyleOf style, QWidget* parent = nullptr) : QWidget(parent), _style(std::move(style))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QString text() const { return _text; }
    void setText(const QString& text)
    {
        if (text == _text) return;
        _text = text;
        setAccessibleName(text);
        setToolTip(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(scaledFont(_style(activeTheme())));
        return {int(std::ceil(fm.horizontalAdvance(_text))) + 2, int(std::ceil(fm.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const TextStyle style = _style(activeTheme());
        QPainter p(this);
        p.setFont(scaledFont(style));
        p.setPen(style.color.isValid() ? style.color : activeTheme().colorScheme.onSurface);
        const QFontMetricsF fm(p.font());
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(_text, Qt::ElideRight, width()));
    }

private:
    StyleOf _style;
    QString _text;
};

// The position pill of the bar, in the projector's badge colours.
class ReviewPositionPill : public QWidget
{
public:
    explicit ReviewPositionPill(QWidget* parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QString text() const { return _text; }
    void setText(const QString& text)
    {
        if (text == _text) return;
        _text = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(_text))) + 2 * kSessionPillPadH,
                int(std::ceil(fm.height())) + 2 * kSessionPillPadV};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ProjectorTheme& pt = ProjectorThemeOf::projector(activeTheme());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.fillPath(shape, pt.badgeFill);
        p.setFont(font());
        p.setPen(pt.badgeText);
        p.drawText(rect(), Qt::AlignCenter, _text);
    }

private:
    QFont font() const
    {
        return scaledFont(activeTheme().textTheme.titleMedium.withSize(kSessionPillTextSize).withWeight(600));
    }
    QString _text;
};

// A band in the projector's bar colour.
class ReviewBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ProjectorThemeOf::projector(activeTheme()).panel);
    }
};

// The passage of a question in projector type, open at first; its header opens and closes it.
class ReviewPassage : public QWidget
{
public:
    ReviewPassage(const QString& title, const QString& passage, std::optional<int> gap,
                  QWidget* parent = nullptr)
        : QWidget(parent), _title(title.trimmed().isEmpty() ? QStringLiteral("Passage") : title)
    {
        const std::optional<QString> detail = ClozeGaps::passageDetail(gap, passage);
        const QString header = detail ? _title + QStringLiteral(" · ") + *detail : _title;
        _header = new ReviewPassageHeader(this, header);
        _body = new ProjectorType(
            passage, {.size = kSessionPassageSize, .weight = 400, .lineHeight = kSessionPassageLineHeight});
        _body->setClozeGap(gap);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kSessionPassagePad, kSessionPassagePad / 2, kSessionPassagePad,
                                   kSessionPassagePad);
        column->setSpacing(px(Space::s));
        column->addWidget(_header);
        column->addWidget(_body);
        refresh();
        watchTheme(this);
    }
    void toggle()
    {
        _open = !_open;
        refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ProjectorTheme& pt = ProjectorThemeOf::projector(activeTheme());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSessionPassageRadius,
                             kSessionPassageRadius);
        p.fillPath(shape, pt.panel);
        p.setPen(QPen(pt.optionBorder, 1));
        p.drawPath(shape);
    }

private:
    class ReviewPassageHeader : public QWidget
    {
    public:
        ReviewPassageHeader(ReviewPassage* fold, QString text) : _fold(fold), _text(std::move(text))
        {
            setFocusPolicy(Qt::StrongFocus);
            setCursor(Qt::PointingHandCursor);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            watchTheme(this);
        }
        QSize sizeHint() const override
        {
            const QFontMetricsF fm(font());
            return {int(std::ceil(fm.horizontalAdvance(_text) + 2 * kSessionPassageGlyph + 24)),
                    int(std::ceil(qMax<qreal>(fm.height(), kSessionPassageGlyph))) + px(Space::m)};
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            const AppTheme& t = activeTheme();
            QPainter p(this);
            const qreal y = (height() - kSessionPassageGlyph) / 2;
            paintIcon(p, QMIconKind::book, QRectF(0, y, kSessionPassageGlyph, kSessionPassageGlyph),
                      t.colorScheme.primary);
            p.setFont(font());
            p.setPen(t.colorScheme.onSurface);
            const qreal x = kSessionPassageGlyph + px(Space::m);
            const QRectF textBox(x, 0, width() - x - kSessionPassageGlyph - px(Space::m), height());
            p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(p.font()).elidedText(_text, Qt::ElideRight, textBox.width()));
            paintIcon(p, _fold->_open ? QMIconKind::expandLess : QMIconKind::expandMore,
                      QRectF(width() - kSessionPassageGlyph, y, kSessionPassageGlyph, kSessionPassageGlyph),
                      reviewSecondary(t));
            if (_keyboardFocus && hasFocus()) {
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(t.colorScheme.primary, 2));
                p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
            }
        }
        void mouseReleaseEvent(QMouseEvent* e) override
        {
            if (e->button() == Qt::LeftButton) _fold->toggle();
        }
        void keyPressEvent(QKeyEvent* e) override
        {
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
                _fold->toggle();
                return;
            }
            QWidget::keyPressEvent(e);
        }
        void focusInEvent(QFocusEvent* e) override
        {
            _keyboardFocus = isKeyboardFocus(e);
            update();
        }
        void focusOutEvent(QFocusEvent*) override
        {
            _keyboardFocus = false;
            update();
        }

    private:
        QFont font() const
        {
            return scaledFont(
                activeTheme().textTheme.titleMedium.withSize(kSessionPassageHeaderSize).withWeight(600));
        }
        ReviewPassage* _fold;
        QString _text;
        bool _keyboardFocus = false;
    };

    void refresh()
    {
        _body->setVisible(_open);
        _header->setAccessibleName((_open ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + _title);
        _header->update();
    }

    QString _title;
    ReviewPassageHeader* _header = nullptr;
    ProjectorType* _body = nullptr;
    bool _open = true;
};

QScrollArea* reviewScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    return scroll;
}

QWidget* reviewCentred(QWidget* child)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(child, 100);
    row->addStretch(1);
    return holder;
}

} // namespace

ReviewSessionView::ReviewSessionView(const RouteContext& route, QWidget* parent)
    : ReviewSessionView(findController<ReviewSessionController>(route), parent)
{}

ReviewSessionView::~ReviewSessionView() = default;

ReviewSessionView::ReviewSessionView(std::shared_ptr<ReviewSessionController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("review-session-view"));
    setFocusPolicy(Qt::StrongFocus);
    ReviewSessionController* c = _controller.get();
    QuestionFigureSource::install(this, [c](QString assetId) { return c->figure(std::move(assetId)); });

    auto* waiting = new QWidget;
    {
        auto* spinner = new QMSpinner(kSessionSpinnerSize, kSessionSpinnerStroke);
        spinner->setObjectName(QStringLiteral("review-waiting"));
        Column{Stretch{}, Align{spinner, Qt::AlignHCenter}, Stretch{}}.attachTo(waiting);
    }
    auto* main = new QWidget;
    auto* progressHolder = new QWidget;
    progressHolder->setFixedHeight(kSessionProgressHeight);
    auto* progress = new QMProgressBar(std::nullopt, std::nullopt, kSessionProgressHeight, progressHolder);
    progress->setObjectName(QStringLiteral("review-progress"));
    auto* progressLayout = new QVBoxLayout(progressHolder);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(progress);
    bindVisible(progress, [c] { return c->loading() || c->revealing(); });
    Column{buildBar(), progressHolder, Grow{buildBody(), 1}, buildFooter(true), buildFooter(false)}
        .spacing(Space::none)
        .attachTo(main);

    _endedHolder = new QWidget;
    auto* endedLayout = new QVBoxLayout(_endedHolder);
    endedLayout->setContentsMargins(0, 0, 0, 0);

    _pages = new QStackedWidget;
    _pages->addWidget(waiting);
    _pages->addWidget(main);
    _pages->addWidget(_endedHolder);
    Column{Grow{_pages, 1}}.spacing(Space::none).attachTo(this);

    bindProperty(_pages, &QStackedWidget::setCurrentIndex, [c] {
        if (c->ended()) return 2;
        if (!c->device()) return 0;
        return 1;
    });
    // The ended pane replaces everything, so nothing of the class stays on screen.
    autorun(this, [this, c] {
        const bool ended = c->ended();
        const QString back = c->backLabel();
        untracked([this, c, ended, back] {
            for (QWidget* old : _endedHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                old->deleteLater();
            if (!ended) return;
            auto* pane = new ReviewEndedPane([c] { c->enterAnotherCode(); }, back, [c] { c->backToLogin(); });
            _endedHolder->layout()->addWidget(pane);
            QTimer::singleShot(0, pane, [pane] { pane->setFocus(Qt::OtherFocusReason); });
        });
    });

    // The arrows move wherever the focus is: the scroll areas would take them for scrolling.
    _mainScroll->installEventFilter(this);
    _sideScroll->installEventFilter(this);
    watchTheme(this);
}

QWidget* ReviewSessionView::buildBar()
{
    using namespace layout;
    ReviewSessionController* c = _controller.get();
    auto* bar = new ReviewBand;
    bar->setObjectName(QStringLiteral("review-bar"));
    auto* title = new ReviewElidedLabel([](const AppTheme& t) {
        return t.textTheme.titleLarge.withSize(kSessionBarTitleSize).withWeight(700);
    });
    title->setObjectName(QStringLiteral("review-title"));
    bindProperty(title, &ReviewElidedLabel::setText, [c]() -> QString {
        const auto& stored = c->device();
        return stored && stored->testTitle && !stored->testTitle->isEmpty() ? *stored->testTitle
                                                                            : QStringLiteral("Review");
    });
    auto* sat = new ReviewElidedLabel([](const AppTheme& t) {
        return t.textTheme.bodyLarge.withSize(kSessionBarSatSize).withColor(reviewSecondary(t));
    });
    sat->setObjectName(QStringLiteral("review-sat"));
    bindProperty(sat, &ReviewElidedLabel::setText, [c] { return c->satLine(); });
    bindVisible(sat, [this] { return _width() >= wideFrom; });
    auto* pill = new ReviewPositionPill;
    pill->setObjectName(QStringLiteral("review-position"));
    bindProperty(pill, &ReviewPositionPill::setText, [c] { return c->positionLine(); });

    auto* leave = new QMButton(
        QStringLiteral("Leave"), [c] { c->leave(); }, QMButtonVariant::text);
    leave->setObjectName(QStringLiteral("review-leave"));
    leave->setIconKind(QMIconKind::logout);
    leave->setLarge(true);
    leave->setLargeMetrics(kSessionLeaveHeight, kSessionLeaveLabelSize);
    leave->setToolTip(QStringLiteral("Leave"));
    leave->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindProperty(leave, &QMButton::setLabel,
                 [this]() -> QString { return _width() >= wideFrom ? QStringLiteral("Leave") : QString(); });

    // The title takes what the sat line leaves on a wide window, all of the row on a narrow one.
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    bindVisible(spacer, [this] { return _width() < wideFrom; });
    Row{Grow{title, 2}, Grow{sat, 3}, Grow{spacer, 0}, pill, leave}
        .spacing(Space::l)
        .margins(Space::xl, Space::m)
        .attachTo(bar);
    bar->layout()->setContentsMargins(kSessionBarPadH, kSessionBarPadV, kSessionBarPadH, kSessionBarPadV);
    return bar;
}

QWidget* ReviewSessionView::buildBody()
{
    using namespace layout;
    ReviewSessionController* c = _controller.get();
    _body = new QStackedWidget;
    _body->setObjectName(QStringLiteral("review-body"));

    auto* spinnerPage = new QWidget;
    {
        auto* spinner = new QMSpinner(kSessionSpinnerSize, kSessionSpinnerStroke);
        spinner->setObjectName(QStringLiteral("review-loading"));
        Column{Stretch{}, Align{spinner, Qt::AlignHCenter}, Stretch{}}.attachTo(spinnerPage);
    }
    auto* errorPage = new QWidget;
    {
        auto* message = new QMLabel(QString(), [](const AppTheme& t) {
            return t.textTheme.bodyLarge.withSize(kSessionErrorSize).withColor(reviewSecondary(t));
        });
        message->setObjectName(QStringLiteral("review-load-error"));
        message->setAlignment(Qt::AlignHCenter);
        message->setWordWrap(true);
        message->setMaximumWidth(kSessionErrorMaxWidth);
        bindText(message, [c]() -> QString { return c->error().value_or(QString()); });
        auto* retry = new QMButton(
            QStringLiteral("Try again"), [c] { c->retry(); }, QMButtonVariant::primary);
        retry->setObjectName(QStringLiteral("review-retry"));
        retry->setLarge(true);
        Column{Stretch{}, Align{message, Qt::AlignHCenter}, Gap{Space::l}, Align{retry, Qt::AlignHCenter},
               Stretch{}}
            .margins(Space::xl)
            .attachTo(errorPage);
    }

    auto* content = new QWidget;
    _questionColumn = new QWidget;
    _questionColumn->setMaximumWidth(questionMaxWidth);
    _questionLayout = new QVBoxLayout(_questionColumn);
    _questionLayout->setContentsMargins(0, 0, 0, 0);
    _questionLayout->setSpacing(kSessionColumnGap);
    auto* mainInner = new QWidget;
    auto* mainColumn = new QVBoxLayout(mainInner);
    mainColumn->setContentsMargins(kSessionPagePadding, kSessionPagePadding, kSessionPagePadding,
                                   kSessionPagePadding);
    mainColumn->setSpacing(kSessionColumnGap);
    mainColumn->addWidget(reviewCentred(_questionColumn));
    _narrowListsSlot = new QVBoxLayout;
    _narrowListsSlot->setContentsMargins(0, 0, 0, 0);
    mainColumn->addLayout(_narrowListsSlot);
    mainColumn->addStretch(1);
    _mainScroll = reviewScroll(mainInner);

    auto* sideInner = new QWidget;
    _wideListsSlot = new QVBoxLayout(sideInner);
    _wideListsSlot->setContentsMargins(0, kSessionPagePadding, kSessionPagePadding, kSessionPagePadding);
    _wideListsSlot->addStretch(1);
    _sideScroll = reviewScroll(sideInner);
    _sideScroll->setFixedWidth(ReviewListsPanel::panelWidth + kSessionPagePadding);
    _sideScroll->hide();
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_mainScroll, 1);
    row->addWidget(_sideScroll, 0);

    _body->addWidget(spinnerPage);
    _body->addWidget(errorPage);
    _body->addWidget(content);
    bindProperty(_body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->question()) return 2;
        if (c->error() && !c->loading()) return 1;
        return 0;
    });

    autorun(this, [this, c] {
        c->question();
        untracked([this] { rebuildQuestion(); });
    });
    autorun(this, [this, c] {
        c->reveal();
        c->error();
        c->question();
        untracked([this] { rebuildReveal(); });
    });
    // A pick keeps the lists (their chips fade to the new pick).
    autorun(this, [this, c] {
        std::optional<QString> picked = c->pickedRef();
        untracked([this, &picked] {
            if (_lists) _lists->setPickedRef(std::move(picked));
        });
    });
    autorun(this, [this] {
        _width();
        untracked([this] { placeLists(); });
    });
    return _body;
}

void ReviewSessionView::rebuildQuestion()
{
    ReviewSessionController* c = _controller.get();
    _rows.clear();
    while (QLayoutItem* item = _questionLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    _revealHolder = nullptr;
    const auto& shown = c->question.peek();
    if (!shown) return;
    const QString position = QString::number(c->position.peek());
    if (shown->stimulusContent && !shown->stimulusContent->trimmed().isEmpty()) {
        std::optional<int> gap;
        if (shown->clozeGap) gap = int(*shown->clozeGap);
        auto* passage =
            new ReviewPassage(shown->stimulusTitle.value_or(QString()), *shown->stimulusContent, gap);
        passage->setObjectName(QStringLiteral("review-passage-") + position);
        _questionLayout->addWidget(passage);
    }
    auto* stem =
        new ProjectorType(shown->stem.value_or(QString()),
                          {.size = kSessionStemSize, .weight = 600, .lineHeight = kSessionStemLineHeight});
    stem->setObjectName(QStringLiteral("review-stem-") + position);
    _questionLayout->addWidget(stem);

    auto* options = new QWidget;
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(kSessionOptionGap);
    for (const auto& option : shown->options.value_or(std::vector<qm::api::ReviewOptionDto>{})) {
        std::function<void()> tap;
        if (option.optionId) {
            const QString id = *option.optionId;
            tap = [c, id] { c->tapOption(id); };
        }
        auto* row = new ReviewOptionRow(option, std::move(tap));
        row->setObjectName(QStringLiteral("review-option-") + option.letter.value_or(QString()));
        optionColumn->addWidget(row);
        const qm::api::ReviewOptionDto kept = option;
        autorun(row, [row, c, kept] {
            ReviewOptionRow::State state;
            state.mark = c->markOf(kept);
            if (c->isRevealed()) {
                if (const auto student = c->picked()) state.chooserLabel = student->label;
            }
            state.shaking = kept.optionId && c->shaking() == kept.optionId;
            state.shakeCount = c->shakeCount();
            row->setState(std::move(state));
        });
        if (option.optionId) _rows[*option.optionId] = row;
    }
    if (optionColumn->count() > 0)
        _questionLayout->addWidget(options);
    else
        delete options;

    _revealHolder = new QWidget;
    _revealLayout = new QVBoxLayout(_revealHolder);
    _revealLayout->setContentsMargins(0, 0, 0, 0);
    _revealLayout->setSpacing(px(Space::m));
    _questionLayout->addWidget(_revealHolder);
    rebuildReveal();
    setFocus(Qt::OtherFocusReason);
}

void ReviewSessionView::rebuildReveal()
{
    ReviewSessionController* c = _controller.get();
    if (_revealHolder) {
        while (QLayoutItem* item = _revealLayout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        const auto& shown = c->reveal.peek();
        const bool revealed = shown && shown->correct.value_or(false);
        if (revealed && shown->modelAnswer && !shown->modelAnswer->trimmed().isEmpty()) {
            auto* heading = new QMLabel(QStringLiteral("Model answer"), [](const AppTheme& t) {
                return t.textTheme.titleMedium.withSize(kSessionModelAnswerHeadingSize)
                    .withWeight(700)
                    .withColor(ProjectorThemeOf::projector(t).rightText);
            });
            _revealLayout->addWidget(heading);
            auto* answer = new ProjectorType(
                *shown->modelAnswer,
                {.size = kSessionAnswerSize, .weight = 400, .lineHeight = kSessionAnswerLineHeight});
            answer->setObjectName(QStringLiteral("review-model-answer"));
            _revealLayout->addWidget(answer);
        }
        if (revealed && shown->explanation && !shown->explanation->trimmed().isEmpty()) {
            auto* explanation =
                new ProjectorType(*shown->explanation, {.size = kSessionAnswerSize,
                                                        .weight = 400,
                                                        .lineHeight = kSessionAnswerLineHeight,
                                                        .color = reviewSecondary(activeTheme())});
            explanation->setObjectName(QStringLiteral("review-explanation"));
            _revealLayout->addWidget(explanation);
        }
        if (const auto& message = c->error.peek()) {
            auto* error = new QMLabel(*message, [](const AppTheme& t) {
                return t.textTheme.bodyLarge.withSize(kSessionErrorSize)
                    .withColor(errorTextColor(t.colorScheme.brightness));
            });
            error->setObjectName(QStringLiteral("review-error"));
            error->setWordWrap(true);
            _revealLayout->addWidget(error);
        }
        _revealHolder->setVisible(_revealLayout->count() > 0);
    }
    // The lists of a revealed question.
    if (_lists) {
        _lists->deleteLater();
        _lists = nullptr;
    }
    if (c->isRevealed()) {
        _lists = new ReviewListsPanel(*c->reveal.peek(), c->hasOptions(), c->pickedRef.peek(),
                                      [c](QString ref) { c->pickStudent(ref); });
    }
    placeLists();
}

bool ReviewSessionView::listsBeside() const { return _width.peek() >= sideBySideFrom; }

void ReviewSessionView::placeLists()
{
    const bool beside = listsBeside();
    if (_lists) {
        QVBoxLayout* slot = beside ? _wideListsSlot : _narrowListsSlot;
        QWidget* host = beside ? _sideScroll->widget() : _mainScroll->widget();
        if (_lists->parentWidget() != host) {
            _lists->setParent(host);
            if (beside)
                slot->insertWidget(0, _lists);
            else
                slot->addWidget(_lists);
        } else if (slot->indexOf(_lists) < 0) {
            if (beside)
                slot->insertWidget(0, _lists);
            else
                slot->addWidget(_lists);
        }
        _lists->show();
    }
    _sideScroll->setVisible(beside && _lists);
}

QWidget* ReviewSessionView::buildFooter(bool wide)
{
    using namespace layout;
    ReviewSessionController* c = _controller.get();
    auto* footer = new ReviewBand;
    footer->setObjectName(wide ? QStringLiteral("review-footer-wide")
                               : QStringLiteral("review-footer-narrow"));
    bindVisible(footer, [this, wide] { return (_width() >= wideFrom) == wide; });

    auto* previous = new QMButton(
        wide ? QStringLiteral("Previous") : QString(), [c] { c->previous(); }, QMButtonVariant::secondary);
    previous->setObjectName(QStringLiteral("review-previous"));
    previous->setLarge(true);
    previous->setIconKind(QMIconKind::chevronLeft);
    previous->setToolTip(QStringLiteral("Previous"));
    previous->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindEnabled(previous, [c] { return c->position() >= 2 && !c->loading() && !c->ended(); });

    auto* next = new QMButton(
        wide ? QStringLiteral("Next") : QString(), [c] { c->next(); }, QMButtonVariant::primary);
    next->setObjectName(QStringLiteral("review-next"));
    next->setLarge(true);
    next->setTrailingIconKind(QMIconKind::chevronRight);
    next->setToolTip(QStringLiteral("Next"));
    next->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindEnabled(next, [c] { return c->hasNext() && !c->loading() && !c->ended(); });

    auto* show = new QMButton(QStringLiteral("Show the answer"), [c] { c->showAnswer(); });
    show->setObjectName(QStringLiteral("review-show-answer"));
    show->setLarge(true);
    show->setTonal(true);
    bindVisible(show, [c] { return !c->isRevealed(); });
    bindEnabled(show, [c] { return !c->revealing() && c->question().has_value(); });

    auto* answered = new QMLabel(QString(), [](const AppTheme& t) {
        return t.textTheme.bodyLarge.withSize(kSessionFooterLineSize).withColor(reviewSecondary(t));
    });
    answered->setObjectName(QStringLiteral("review-answered"));
    bindText(answered, [c]() -> QString { return c->answeredLine().value_or(QString()); });
    bindVisible(answered, [c] { return c->answeredLine().has_value(); });

    if (wide) {
        auto* hint = new QMLabel(QString(), [](const AppTheme& t) {
            return t.textTheme.bodySmall.withSize(kSessionHintSize).withColor(reviewSecondary(t));
        });
        hint->setObjectName(QStringLiteral("review-hint"));
        // The lines give way (they wrap), never the buttons: the page narrows freely to the
        // narrow layout, and "Show the answer" is always whole.
        answered->setWordWrap(true);
        hint->setWordWrap(true);
        show->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        bindText(hint,
                 [c]() -> QString { return c->isRevealed() ? kSessionHintRevealed : kSessionHintChecking; });
        QWidget* lines = Column{answered, hint}.spacing(Space::xxs).widget();
        // Not even a long word holds the row: just above the narrow width the lines take what
        // the large buttons leave.
        lines->setMinimumWidth(1);
        Row{previous, Grow{lines, 1}, show, next}.spacing(Space::l).attachTo(footer);
    } else {
        answered->setAlignment(Qt::AlignHCenter);
        show->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Column{answered, show, Row{previous, Stretch{}, next}}.spacing(Space::m).attachTo(footer);
    }
    footer->layout()->setContentsMargins(kSessionFooterPadH, kSessionFooterPadV, kSessionFooterPadH,
                                         kSessionFooterPadV);
    // The wide row fits from `wideFrom` up; below it the narrow footer takes its place. Its
    // minimum must not hold the window wider meanwhile, or a window narrowed from wide stops at
    // the wide row's width and never reaches the narrow layout.
    if (wide) footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return footer;
}

bool ReviewSessionView::moveByKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier) return false;
    if (e->key() == Qt::Key_Right) {
        _controller->next();
        return true;
    }
    if (e->key() == Qt::Key_Left) {
        _controller->previous();
        return true;
    }
    return false;
}

void ReviewSessionView::keyPressEvent(QKeyEvent* e)
{
    if (moveByKey(e)) return;
    QWidget::keyPressEvent(e);
}

bool ReviewSessionView::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && moveByKey(static_cast<QKeyEvent*>(e))) return true;
    return QWidget::eventFilter(watched, e);
}

void ReviewSessionView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ProjectorThemeOf::projector(activeTheme()).page);
}

void ReviewSessionView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    _width.set(width());
}

void ReviewSessionView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    _width.set(width());
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace qm
