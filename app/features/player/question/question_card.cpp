#include "app/features/player/question/question_card.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/question_text_scale.h"
#include "app/core/screen/layout.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/player_texts.h"
#include "mascot/reduced_motion.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_area.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qm {

namespace {

constexpr int kPvCardRowPadding = 12;
constexpr int kPvCardRowGap = 12;
constexpr qreal kPvCardFocusRingWidth = 2.0;
constexpr Space kPvCardMarkedGap = Space::xs;
constexpr Space kPvCardStatusGap = Space::xs;
constexpr Space kPvCardRetryGap = Space::s;
constexpr Space kPvCardNumberGap = Space::s;

const QMReadingColors& pvReading() { return QMReadingColorsOf::reading(activeTheme()); }

QString pvOptionKey(const QString& questionId, const QString& letter)
{
    return QStringLiteral("option-") + questionId + QLatin1Char('-') + letter;
}

// The text scale in force at `place`: the app's times the reader's.
qreal pvScaleAt(const QWidget* place) { return appTextScale() * QuestionTextScale::readingScaleAt(place); }

// An option row as assistive technology sees it: a radio button, checked while chosen, pressed
// like a tap while the answer is open.
class OptionRowAccessible : public QAccessibleWidget
{
public:
    explicit OptionRowAccessible(OptionRow* row) : QAccessibleWidget(row, QAccessible::RadioButton) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = row()->isChecked();
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (row()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && row()->isEnabled())
            row()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    OptionRow* row() const { return static_cast<OptionRow*>(widget()); }
};

QAccessibleInterface* pvAccessible(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<OptionRow*>(object)) return new OptionRowAccessible(row);
    if (auto* group = qobject_cast<OptionGroup*>(object))
        return new QAccessibleWidget(group, QAccessible::Grouping);
    return nullptr;
}

void pvInstallAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(pvAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

// ---- FlagButton ----

FlagButton::FlagButton(QWidget* parent)
    : QMIconButton(QMIconKind::flag, QStringLiteral("Flag for review"), parent)
{
    setAccessibleName(QStringLiteral("Flag for review"));
}

void FlagButton::setFlagged(bool flagged)
{
    if (_flagged == flagged) return;
    _flagged = flagged;
    const QString tip = flagged ? QStringLiteral("Unflag") : QStringLiteral("Flag for review");
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void FlagButton::paintGlyph(QPainter& painter, const QRectF& box, const QColor& colour) const
{
    if (_flagged)
        paintIcon(painter, QMIconKind::flagFilled, box, QColor::fromRgba(playerColors::attention));
    else
        paintIcon(painter, QMIconKind::flag, box, colour);
}

// ---- OptionRow ----

OptionRow::OptionRow(const QString& letter, const qm::api::AttemptQuestionDtoOptionsInner& option,
                     ServiceRegistry& registry, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), _letter(letter), _onTap(std::move(onTap))
{
    pvInstallAccessible();
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Option ") + letter);
    _circleSpace = new QWidget(this);
    _circleSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    _text = new MarkdownV1View(PlayerTexts::optionText(option), registry, this);
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPvCardRowPadding, kPvCardRowPadding, kPvCardRowPadding, kPvCardRowPadding);
    row->setSpacing(kPvCardRowGap);
    row->addWidget(_circleSpace, 0, Qt::AlignVCenter);
    row->addWidget(_text, 1, Qt::AlignVCenter);
    const auto fit = [this] {
        const int d = circleDiameter();
        _circleSpace->setFixedSize(d, d);
    };
    fit();
    watchTheme(this, fit);
    _animation = new QVariantAnimation(this);
    _animation->setDuration(lookMs);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _look = value.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!_locked && _onTap) _onTap();
    });
}

int OptionRow::circleDiameter() const { return qRound(letterDiameter * pvScaleAt(this)); }

void OptionRow::setSelected(bool selected)
{
    if (_selected == selected) return;
    _selected = selected;
    setChecked(selected);
    const double target = selected ? 1.0 : 0.0;
    _animation->stop();
    if (resolveReducedMotion(std::nullopt) || !isVisible()) {
        _look = target;
        update();
    } else {
        _animation->setStartValue(_look);
        _animation->setEndValue(target);
        _animation->start();
    }
    applyOpacity();
}

void OptionRow::setLocked(bool locked)
{
    if (_locked == locked) return;
    _locked = locked;
    setEnabled(!locked);
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    applyOpacity();
}

double OptionRow::shownOpacity() const { return _locked && !_selected ? lockedOpacity : 1.0; }

void OptionRow::applyOpacity()
{
    if (shownOpacity() < 1.0) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(shownOpacity());
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
}

void OptionRow::paintEvent(QPaintEvent*)
{
    const QMReadingColors& colours = pvReading();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = lerpColor(colours.optionFill, colours.selectedFill, _look);
    const QColor border = lerpColor(colours.border, colours.selectedBorder, _look);
    const qreal borderWidth = plainBorder + (selectedBorder - plainBorder) * _look;
    const QRectF box =
        QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    if (_keyboardFocus && hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(activeTheme().colorScheme.primary, kPvCardFocusRingWidth));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
    const QRectF circle = QRectF(_circleSpace->geometry());
    painter.setPen(Qt::NoPen);
    painter.setBrush(lerpColor(colours.letterFill, colours.selectedLetterFill, _look));
    painter.drawEllipse(circle);
    QFont font = activeTheme().textTheme.labelLarge.withWeight(QFont::Bold).font(pvScaleAt(this));
    painter.setFont(font);
    painter.setPen(lerpColor(colours.letterText, colours.selectedLetterText, _look));
    painter.drawText(circle, Qt::AlignCenter, _letter);
}

void OptionRow::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up and Down move between the options of this question.
        QWidget* parent = parentWidget();
        if (!parent) break;
        const auto rows = parent->findChildren<OptionRow*>(Qt::FindDirectChildrenOnly);
        const int at = int(rows.indexOf(this));
        const int to = at + (e->key() == Qt::Key_Down ? 1 : -1);
        if (to >= 0 && to < rows.size())
            rows[to]->setFocus(e->key() == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The player's: next and previous question, Go.
        e->ignore();
        return;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(e);
}

void OptionRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void OptionRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

// ---- OptionGroup ----

OptionGroup::OptionGroup(QWidget* parent) : QWidget(parent)
{
    pvInstallAccessible();
    setAccessibleName(accessibleNameText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AnswerInput::rowGap);
}

// ---- MarkedLine ----

MarkedLine::MarkedLine(std::optional<bool> verdict, QWidget* parent) : QWidget(parent), _verdict(verdict)
{
    _icon = new QMIconView(QMIconKind::lock, iconSize, QColor(), this);
    _label = new QMLabel(QString(), [this](const AppTheme& theme) {
        const QColor colour = _verdict.value_or(false) ? QColor::fromRgba(playerColors::done)
                                                       : QMTagColorsOf::secondaryText(theme);
        return theme.textTheme.bodySmall.withSize(textSize).withColor(colour);
    });
    _label->setWordWrap(true);
    using namespace layout;
    Row{Align{_icon, Qt::AlignTop}, Grow{_label, 1}}.spacing(kPvCardMarkedGap).attachTo(this);
    setVerdict(verdict);
}

void MarkedLine::setVerdict(std::optional<bool> verdict)
{
    _verdict = verdict;
    _label->setText(textFor(verdict));
    _label->setStyleOf([this](const AppTheme& theme) {
        const QColor colour = _verdict.value_or(false) ? QColor::fromRgba(playerColors::done)
                                                       : QMTagColorsOf::secondaryText(theme);
        return theme.textTheme.bodySmall.withSize(textSize).withColor(colour);
    });
    if (verdict.value_or(false))
        _icon->setColor(QColor::fromRgba(playerColors::done));
    else
        _icon->setColor(QMIconView::ThemeColor(
            [](const AppTheme& theme) { return QMTagColorsOf::secondaryText(theme); }));
}

QString MarkedLine::text() const { return _label->text(); }

QString MarkedLine::textFor(std::optional<bool> verdict)
{
    if (!verdict) return QStringLiteral("Your answer is already marked.");
    if (*verdict) return QStringLiteral("Correct. Your answer is marked.");
    return QStringLiteral("Not quite. Your answer is marked; the result explains why.");
}

// ---- StatusRow and SyncIndicator ----

StatusRow::StatusRow(QWidget* parent) : QWidget(parent)
{
    _icon = new QMIconView(QMIconKind::cloudSync, iconSize,
                           QMIconView::ThemeColor(&QMTagColorsOf::secondaryText), this);
    _label = new QMLabel(QString(), [this](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withSize(textSize).withColor(
            _colour ? _colour(theme) : QMTagColorsOf::secondaryText(theme));
    });
    _label->setWordWrap(true);
    using namespace layout;
    Row{_icon, _label}.spacing(kPvCardStatusGap).attachTo(this);
}

void StatusRow::set(QMIconKind icon, const QString& text, const QColor& colour)
{
    if (colour.isValid())
        set(icon, text, [colour](const AppTheme&) { return colour; });
    else
        set(icon, text, QMIconView::ThemeColor(&QMTagColorsOf::secondaryText));
}

void StatusRow::set(QMIconKind icon, const QString& text, QMIconView::ThemeColor colour)
{
    _colour = std::move(colour);
    _icon->setKind(icon);
    _icon->setColor(_colour);
    _label->setText(text);
    _label->setStyleOf([this](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withSize(textSize).withColor(_colour(theme));
    });
    setAccessibleName(text);
}

QString StatusRow::text() const { return _label->text(); }

SyncIndicator::SyncIndicator(const QString& questionId, std::function<void()> retry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sync-indicator-") + questionId);
    _row = new StatusRow(this);
    _retry = new QMButton(QStringLiteral("Retry"), std::move(retry), QMButtonVariant::text, this);
    _retry->setCompact(true);
    _retry->setObjectName(QStringLiteral("sync-retry-") + questionId);
    using namespace layout;
    Row{_row, Gap{kPvCardRetryGap}, _retry}.spacing(Space::none).attachTo(this);
    setStatus(std::nullopt);
}

QString SyncIndicator::textFor(SyncStatus status)
{
    switch (status) {
    case SyncStatus::syncing:
        return QStringLiteral("Saving\u2026");
    case SyncStatus::synced:
        return QStringLiteral("Saved");
    case SyncStatus::pendingRetry:
        break;
    case SyncStatus::refused:
        return QStringLiteral("The server did not accept this answer.");
    }
    return QStringLiteral("Not synced yet");
}

void SyncIndicator::setStatus(std::optional<SyncStatus> status, const QString& refusal)
{
    _status = status;
    _row->setVisible(status.has_value());
    _retry->setVisible(status == SyncStatus::pendingRetry);
    if (!status) return;
    switch (*status) {
    case SyncStatus::syncing:
        _row->set(QMIconKind::cloudSync, textFor(*status), QColor());
        break;
    case SyncStatus::synced:
        _row->set(QMIconKind::cloudDone, textFor(*status), QColor::fromRgba(playerColors::done));
        break;
    case SyncStatus::pendingRetry:
        _row->set(QMIconKind::cloudOff, textFor(*status),
                  [](const AppTheme& theme) { return cautionTextColor(theme.colorScheme.brightness); });
        break;
    case SyncStatus::refused:
        _row->set(QMIconKind::errorOutline, refusal.isEmpty() ? textFor(*status) : refusal,
                  [](const AppTheme& theme) { return theme.colorScheme.error; });
        break;
    }
}

// ---- FreeTextAnswerField ----

FreeTextAnswerField::FreeTextAnswerField(const qm::api::AttemptQuestionDto& question,
                                         TestPlayerController& controller, QWidget* parent)
    : QWidget(parent), _controller(controller), _question(question)
{
    _area = new QMTextArea(QString(), std::nullopt, this);
    _edit = _area->editor();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_area);
    // Every change is saved as it is typed.
    connect(_area, &QMTextArea::textChanged, this, [this](const QString& text) {
        if (_applying) return;
        _controller.setResponseText(_question.questionId.value_or(QString()), text);
    });
    setQuestion(question);
    showText(
        _controller.responseTexts.peek().value(_question.questionId.value_or(QString())).value_or(QString()));
    // Another view of the same question (the other layout) may have changed the answer: follow
    // the stored text while this field is not being edited.
    autorun(this, [this] {
        const QString stored =
            _controller.responseTexts().value(_question.questionId.value_or(QString())).value_or(QString());
        if (_edit->hasFocus() || stored == _area->text()) return;
        showText(stored);
    });
}

void FreeTextAnswerField::showText(const QString& text)
{
    _applying = true;
    _area->setText(text);
    _applying = false;
}

bool FreeTextAnswerField::theory() const
{
    return _question.questionType == qm::api::AttemptQuestionDtoQuestionTypeEnum::THEORY;
}

QString FreeTextAnswerField::label() const
{
    return theory() ? QStringLiteral("Your answer (theory)") : QStringLiteral("Your answer (short)");
}

int FreeTextAnswerField::maxLines() const { return theory() ? theoryLines : shortLines; }

void FreeTextAnswerField::setQuestion(const qm::api::AttemptQuestionDto& question)
{
    const bool other = question.questionId != _question.questionId;
    _question = question;
    const QString id = _question.questionId.value_or(QString());
    setObjectName(QStringLiteral("answer-box-") + id);
    _edit->setObjectName(QStringLiteral("answer-field-") + id);
    _area->setLabel(label());
    _area->setLines(theory() ? theoryMinLines : shortMinLines, maxLines());
    _edit->setAccessibleName(theory() ? QStringLiteral("Theory answer") : QStringLiteral("Short answer"));
    if (other) showText(_controller.responseTexts.peek().value(id).value_or(QString()));
}

void FreeTextAnswerField::setLocked(bool locked) { _area->setReadOnly(locked); }

// ---- AnswerInput ----

AnswerInput::AnswerInput(const qm::api::AttemptQuestionDto& question, TestPlayerController& controller,
                         ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent),
      _question(question),
      _id(question.questionId.value_or(QString())),
      _controller(controller)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    const bool choice = question.questionType == qm::api::AttemptQuestionDtoQuestionTypeEnum::MCQ;
    if (!choice) {
        _field = new FreeTextAnswerField(question, controller, this);
        column->addWidget(_field);
        autorun(this, [this] { _field->setLocked(_controller.inputsLocked()); });
        return;
    }
    const std::vector<qm::api::AttemptQuestionDtoOptionsInner> options =
        question.options.value_or(std::vector<qm::api::AttemptQuestionDtoOptionsInner>{});
    if (controller.goFlow && options.empty()) {
        auto* none = new QMLabel(noOptionsText, secondaryTextStyle(bodyMediumStyle()), this);
        none->setObjectName(QStringLiteral("no-options-") + _id);
        none->setWordWrap(true);
        column->addWidget(none);
    }
    OptionGroup* group = nullptr;
    if (!options.empty()) {
        group = new OptionGroup(this);
        group->setObjectName(QStringLiteral("options-") + _id);
        column->addWidget(group);
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        const QString letter = PlayerTexts::optionLetter(int(i));
        const QString optionId = options[i].id.value_or(QString());
        TestPlayerController* c = &_controller;
        const QString questionId = _id;
        auto* row = new OptionRow(
            letter, options[i], registry,
            [c, questionId, optionId] { c->selectOption(questionId, optionId); }, group);
        row->setObjectName(pvOptionKey(_id, letter));
        row->setProperty("optionId", optionId);
        group->layout()->addWidget(row);
        _rows.push_back(row);
    }
    if (!controller.goFlow) {
        _marked = new MarkedLine(std::nullopt, this);
        _marked->setObjectName(QStringLiteral("marked-line-") + _id);
        column->addWidget(_marked);
    }
    autorun(this, [this] { refresh(); });
}

void AnswerInput::refresh()
{
    const std::optional<QString> selected = _controller.selectedOptions().value(_id);
    const bool marked = _controller.isMarked(_id);
    const bool locked = marked || _controller.inputsLocked();
    const auto options = _question.options.value_or(std::vector<qm::api::AttemptQuestionDtoOptionsInner>{});
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        _rows[i]->setSelected(selected && options[i].id == selected);
        _rows[i]->setLocked(locked);
    }
    if (_marked) {
        _marked->setVisible(marked);
        if (marked) _marked->setVerdict(_controller.marks().value(_id));
    }
}

// ---- QuestionCard ----

QuestionCard::QuestionCard(TestPlayerController& controller, ServiceRegistry& registry, int index,
                           const qm::api::AttemptQuestionDto& question, bool showNumber,
                           const Observable<bool>& wide, QWidget* parent)
    : QWidget(parent), _index(index), _id(question.questionId.value_or(QString()))
{
    const auto& keys = controller.questionKeys();
    if (index >= 0 && index < int(keys.size())) setObjectName(keys[std::size_t(index)]);
    auto* content = new QWidget;
    _stem = new MarkdownV1View(question.stem.value_or(QString()), registry, content);
    _stem->setObjectName(QStringLiteral("question-stem-") + _id);
    QLabel* number = nullptr;
    if (showNumber) {
        number = new QMLabel(
            QString::number(index + 1) + QLatin1Char('.'),
            [](const AppTheme& theme) { return theme.textTheme.bodyLarge.withWeight(QFont::Bold); }, content);
        number->setObjectName(QStringLiteral("question-number-") + _id);
    }
    const bool withFlag = !controller.goFlow;
    FlagButton* topFlag = nullptr;
    FlagButton* bottomFlag = nullptr;
    TestPlayerController* c = &controller;
    const QString id = _id;
    if (withFlag) {
        topFlag = new FlagButton(content);
        bottomFlag = new FlagButton(content);
        for (FlagButton* flag : {topFlag, bottomFlag}) {
            flag->setObjectName(QStringLiteral("flag-") + _id);
            connect(flag, &QAbstractButton::clicked, flag, [c, id] { c->toggleFlag(id); });
            autorun(flag, [flag, c, id] { flag->setFlagged(c->isFlagged(id)); });
        }
    }
    auto* rule = new QWidget(content);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    watchTheme(rule, [rule] {
        QPalette p = rule->palette();
        p.setColor(QPalette::Window, pvReading().border);
        rule->setPalette(p);
    });
    _input = new AnswerInput(question, controller, registry, content);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(px(kPvCardNumberGap));
    if (number) top->addWidget(number, 0, Qt::AlignTop);
    top->addWidget(_stem, 1);
    if (topFlag) top->addWidget(topFlag, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(ruleGap);
    column->addWidget(rule);
    column->addSpacing(ruleGap);
    column->addWidget(_input);
    if (withFlag) {
        column->addSpacing(syncGap);
        auto* sync = new SyncIndicator(
            _id, [c] { c->retrySync(); }, content);
        autorun(sync, [sync, c, id] {
            const auto statuses = c->syncStatus();
            const auto found = statuses.constFind(id);
            sync->setStatus(found == statuses.constEnd() ? std::nullopt : std::optional<SyncStatus>(*found),
                            c->refusals().value(id));
        });
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(px(kPvCardNumberGap));
        bottom->addStretch(1);
        bottom->addWidget(sync, 0, Qt::AlignVCenter);
        bottom->addWidget(bottomFlag, 0, Qt::AlignVCenter);
        column->addLayout(bottom);
        // Wide: the flag beside the stem and the sync line at the right; narrow: the sync line
        // takes the width and the flag sits at its end.
        autorun(content, [topFlag, bottomFlag, bottom, sync, &wide] {
            const bool isWide = wide();
            topFlag->setVisible(isWide);
            bottomFlag->setVisible(!isWide);
            bottom->setStretch(0, isWide ? 1 : 0);
            bottom->setStretchFactor(sync, isWide ? 0 : 1);
        });
    }
    auto* scaled = new QuestionTextScale(content, registry);
    auto* card = new QMCard(scaled, padding, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

} // namespace qm
