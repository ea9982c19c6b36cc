#include "app/features/review/widgets/review_option_row.h"

#include "app/features/review/widgets/projector_type.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_icon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {

namespace {

constexpr int kRowPadH = 20;
constexpr int kRowPadV = 12;
constexpr int kRowCircleGap = 20;
constexpr int kRowNoteGapBeside = 16;
constexpr int kRowNoteGapBelow = 6;
constexpr qreal kRowBorderWidth = 2;
constexpr qreal kRowLetterSize = 24;
constexpr qreal kRowOptionTextSize = 28;
constexpr qreal kRowOptionLineHeight = 1.25;
constexpr int kRowRightWeight = 600;
constexpr qreal kRowNoteGlyphSize = 28;
constexpr qreal kRowNoteTextSize = 20;
constexpr int kRowNoteGlyphGap = 8;
constexpr qreal kRowFocusRingWidth = 3;
constexpr qreal kRowChosenStroke = 2.5;

const QString kRowWrongNote = QStringLiteral("Not this one");
const QString kRowRightNote = QStringLiteral("Right answer");
const QString kRowChoseThis = QStringLiteral(" chose this");
const QString kRowThey = QStringLiteral("They");

// The row as assistive technology sees it: a button named by its spoken label, pressed like a tap.
class ReviewOptionRowAccessible : public QAccessibleWidget
{
public:
    explicit ReviewOptionRowAccessible(ReviewOptionRow* row) : QAccessibleWidget(row, QAccessible::Button) {}
    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Name) return row()->spokenLabel();
        return QAccessibleWidget::text(which);
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (row()->tappable()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && row()->tappable())
            row()->tap();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    ReviewOptionRow* row() const { return static_cast<ReviewOptionRow*>(widget()); }
};

QAccessibleInterface* reviewOptionRowAccessible(const QString&, QObject* object)
{
    if (auto* row = qobject_cast<ReviewOptionRow*>(object)) return new ReviewOptionRowAccessible(row);
    return nullptr;
}

} // namespace

void DashedOutlinePainter::paint(QPainter& painter, const QRectF& bounds) const
{
    const qreal inset = stroke / 2;
    QPainterPath path;
    path.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // The pattern is in stroke widths; dashing starts at each contour's start and the stroker
    // cuts the last dash where the contour ends.
    pen.setDashPattern({dashLength / stroke, gapLength / stroke});
    pen.setDashOffset(0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

ReviewOptionNote::ReviewOptionNote(QWidget* parent)
    : QWidget(parent), _glyph(new QMIconView(QMIconKind::none, kRowNoteGlyphSize)), _label(new QLabel)
{
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kRowNoteGlyphGap);
    row->addWidget(_glyph, 0, Qt::AlignTop);
    row->addWidget(_label, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watchTheme(this, [this] {
        TextStyle style = activeTheme().textTheme.bodyLarge.withSize(kRowNoteTextSize).withWeight(700);
        _label->setFont(scaledFont(style));
    });
}

void ReviewOptionNote::show(const QString& text, const QColor& color, bool cross, bool check)
{
    _label->setText(text);
    QPalette palette = _label->palette();
    palette.setColor(QPalette::WindowText, color);
    _label->setPalette(palette);
    _glyph->setKind(cross ? QMIconKind::close : check ? QMIconKind::check : QMIconKind::none);
    _glyph->setColor(color);
    _glyph->setVisible(cross || check);
    setVisible(!text.isEmpty());
}

QString ReviewOptionNote::text() const { return _label->text(); }

ReviewOptionRow::ReviewOptionRow(qm::api::ReviewOptionDto option, std::function<void()> onTap,
                                 QWidget* parent)
    : QWidget(parent),
      _option(std::move(option)),
      _onTap(std::move(onTap)),
      _text(new ProjectorType(_option.text.value_or(QString()),
                              {.size = kRowOptionTextSize, .weight = 400, .lineHeight = kRowOptionLineHeight},
                              this)),
      _note(new ReviewOptionNote(this)),
      _shake(new QVariantAnimation(this)),
      _fade(new QVariantAnimation(this))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(reviewOptionRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    _shake->setStartValue(0.0);
    _shake->setEndValue(1.0);
    _shake->setDuration(shakeMs);
    connect(_shake, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
        _offset = shakeOffset(t.toReal());
        placeChildren();
        update();
    });
    connect(_shake, &QVariantAnimation::finished, this, [this] {
        _offset = 0;
        placeChildren();
        update();
    });
    _fade->setDuration(fillFadeMs);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& c) {
        _shownFill = c.value<QColor>();
        update();
    });
    watchTheme(this, [this] { applyState(false); });
    applyState(false);
}

qreal ReviewOptionRow::shakeOffset(qreal t)
{
    return std::sin(6 * std::numbers::pi * t) * shakeAmplitude * (1 - t);
}

QString ReviewOptionRow::noteText(ReviewOptionMark mark, const std::optional<QString>& chooserLabel)
{
    switch (mark) {
    case ReviewOptionMark::plain:
        return {};
    case ReviewOptionMark::wrong:
        return kRowWrongNote;
    case ReviewOptionMark::right:
        return kRowRightNote;
    case ReviewOptionMark::chosen:
        return chooserLabel.value_or(kRowThey) + kRowChoseThis;
    }
    return {};
}

QString ReviewOptionRow::spokenLabel() const
{
    QString label = QStringLiteral("Option ") + _option.letter.value_or(QString());
    const QString note = noteText(_state.mark, _state.chooserLabel);
    if (!note.isEmpty()) label += QStringLiteral(", ") + note;
    return label;
}

void ReviewOptionRow::setState(State state)
{
    const bool restartShake = state.shaking && state.shakeCount != _state.shakeCount;
    const bool stopShake = !state.shaking && _state.shaking;
    _state = std::move(state);
    applyState(true);
    if (restartShake) {
        _shake->stop();
        _shake->start();
    } else if (stopShake) {
        _shake->stop();
        _offset = 0;
        placeChildren();
    }
}

ReviewOptionRow::Colors ReviewOptionRow::colorsFor(ReviewOptionMark mark) const
{
    const ProjectorTheme& p = ProjectorThemeOf::projector(activeTheme());
    switch (mark) {
    case ReviewOptionMark::right:
        return {p.rightFill, p.rightBorder, p.rightBorder, p.onRight};
    case ReviewOptionMark::wrong:
        return {p.wrongFill, p.wrongBorder, p.badgeFill, p.badgeText};
    case ReviewOptionMark::plain:
    case ReviewOptionMark::chosen:
        break;
    }
    return {p.optionFill, p.optionBorder, p.badgeFill, p.badgeText};
}

void ReviewOptionRow::applyState(bool animate)
{
    const ProjectorTheme& p = ProjectorThemeOf::projector(activeTheme());
    const Colors colors = colorsFor(_state.mark);
    if (animate && _shownFill.isValid() && _shownFill != colors.fill && isVisible()) {
        _fade->stop();
        _fade->setStartValue(_shownFill);
        _fade->setEndValue(colors.fill);
        _fade->start();
    } else {
        _fade->stop();
        _shownFill = colors.fill;
    }
    const bool right = _state.mark == ReviewOptionMark::right;
    ProjectorTypeStyle textStyle{.size = kRowOptionTextSize,
                                 .weight = right ? kRowRightWeight : 400,
                                 .lineHeight = kRowOptionLineHeight};
    if (_text->style().weight != textStyle.weight) _text->setStyle(textStyle);
    QColor noteColor;
    switch (_state.mark) {
    case ReviewOptionMark::plain:
        break;
    case ReviewOptionMark::wrong:
        noteColor = p.wrongText;
        break;
    case ReviewOptionMark::right:
        noteColor = p.rightText;
        break;
    case ReviewOptionMark::chosen:
        noteColor = p.chosen;
        break;
    }
    _note->show(noteText(_state.mark, _state.chooserLabel), noteColor, _state.mark == ReviewOptionMark::wrong,
                right);
    setAccessibleName(spokenLabel());
    updateGeometry();
    placeChildren();
    update();
}

bool ReviewOptionRow::noteBeside() const { return width() - 2 * kRowPadH >= noteBesideFrom; }

int ReviewOptionRow::contentHeight(int innerWidth) const
{
    const int textX = circleSize + kRowCircleGap;
    const bool hasNote = !_note->isHidden();
    if (!hasNote) return qMax(circleSize, _text->heightForWidth(qMax(1, innerWidth - textX)));
    if (innerWidth >= noteBesideFrom) {
        const int noteW = qMin(noteMaxWidth, _note->sizeHint().width());
        const int textW = qMax(1, innerWidth - textX - kRowNoteGapBeside - noteW);
        return std::max({circleSize, _text->heightForWidth(textW), _note->heightForWidth(noteW)});
    }
    const int textW = qMax(1, innerWidth - textX);
    return qMax(circleSize, _text->heightForWidth(textW) + kRowNoteGapBelow + _note->heightForWidth(textW));
}

int ReviewOptionRow::heightForWidth(int width) const
{
    return qMax(minHeight, contentHeight(width - 2 * kRowPadH) + 2 * kRowPadV);
}

QSize ReviewOptionRow::sizeHint() const
{
    constexpr int preferredWidth = 720;
    return {preferredWidth, heightForWidth(preferredWidth)};
}

QSize ReviewOptionRow::minimumSizeHint() const { return {circleSize + 2 * kRowPadH, minHeight}; }

void ReviewOptionRow::resizeEvent(QResizeEvent*) { placeChildren(); }

void ReviewOptionRow::placeChildren()
{
    const int innerW = width() - 2 * kRowPadH;
    const int innerH = height() - 2 * kRowPadV;
    const int x0 = kRowPadH + int(std::round(_offset)) + circleSize + kRowCircleGap;
    const int textAvail = qMax(1, innerW - circleSize - kRowCircleGap);
    const int content = contentHeight(innerW);
    const int top = kRowPadV + qMax(0, (innerH - content) / 2);
    if (_note->isHidden()) {
        const int h = _text->heightForWidth(textAvail);
        _text->setGeometry(x0, kRowPadV + qMax(0, (innerH - h) / 2), textAvail, h);
        return;
    }
    if (innerW >= noteBesideFrom) {
        const int noteW = qMin(noteMaxWidth, _note->sizeHint().width());
        const int textW = qMax(1, textAvail - kRowNoteGapBeside - noteW);
        const int textH = _text->heightForWidth(textW);
        const int noteH = _note->heightForWidth(noteW);
        _text->setGeometry(x0, kRowPadV + qMax(0, (innerH - textH) / 2), textW, textH);
        _note->setGeometry(x0 + textW + kRowNoteGapBeside, kRowPadV + qMax(0, (innerH - noteH) / 2), noteW,
                           noteH);
        return;
    }
    const int textH = _text->heightForWidth(textAvail);
    const int noteH = _note->heightForWidth(textAvail);
    _text->setGeometry(x0, top, textAvail, textH);
    _note->setGeometry(x0, top + textH + kRowNoteGapBelow, textAvail, noteH);
}

void ReviewOptionRow::paintEvent(QPaintEvent*)
{
    const ProjectorTheme& p = ProjectorThemeOf::projector(activeTheme());
    const Colors colors = colorsFor(_state.mark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(_offset, 0);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, _shownFill.isValid() ? _shownFill : colors.fill);
    if (_state.mark == ReviewOptionMark::chosen) {
        DashedOutlinePainter{.color = p.chosen, .radius = radius, .stroke = kRowChosenStroke}.paint(painter,
                                                                                                    box);
    } else {
        painter.setPen(QPen(colors.border, kRowBorderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(kRowBorderWidth / 2, kRowBorderWidth / 2, -kRowBorderWidth / 2,
                                             -kRowBorderWidth / 2),
                                radius, radius);
    }
    if (_keyboardFocus && hasFocus()) {
        painter.setPen(QPen(activeTheme().colorScheme.primary, kRowFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1, radius + 1);
    }
    const QRectF circle(kRowPadH, (height() - circleSize) / 2.0, circleSize, circleSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.circle);
    painter.drawEllipse(circle);
    TextStyle letterStyle = activeTheme().textTheme.titleLarge.withSize(kRowLetterSize).withWeight(700);
    painter.setFont(scaledFont(letterStyle));
    painter.setPen(colors.letter);
    painter.drawText(circle, Qt::AlignCenter, _option.letter.value_or(QString()));
}

void ReviewOptionRow::tap()
{
    if (_onTap) _onTap();
}

void ReviewOptionRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (_onTap && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        _onTap();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ReviewOptionRow::keyPressEvent(QKeyEvent* e)
{
    if (_onTap && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        _onTap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReviewOptionRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    update();
    QWidget::focusInEvent(e);
}

void ReviewOptionRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

} // namespace qm
