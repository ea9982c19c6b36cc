#pragma once
// The kit button: filled (primary), outlined (secondary) or text; with an optional icon before
// the label and one after it, a colour of its own (the fill of a filled button, the label and
// icon of the others), a busy spinner in place of the label, compact, large and full-width
// forms, and a tonal look. Without an action, or while busy, it is disabled. Tab reaches it;
// Space, Enter and Return press it.
//
//   auto* next = new qm::QMButton(QStringLiteral("Next"), [c] { c->next(); });
//   next->setLarge(true);                               // 60 high, 20-point labels: a projector
//   next->setTrailingIconKind(qm::QMIconKind::chevronRight);
//   auto* show = new qm::QMButton(QStringLiteral("Show the answer"), [c] { c->showAnswer(); });
//   show->setTonal(true);                               // the secondary container colours
//
// A large button without a label shows its icons alone, in a square as wide as it is high.
#include "widgets/qm_icon.h"
#include "widgets/qm_tones.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace qm {

class QMSpinner;

class QMButton : public QAbstractButton
{
    Q_OBJECT
public:
    QMButton(const QString& label, std::function<void()> onPressed = {},
             QMButtonVariant variant = QMButtonVariant::primary, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setOnPressed(std::function<void()> onPressed);
    bool hasAction() const { return bool(_onPressed); }
    void setVariant(QMButtonVariant variant);
    QMButtonVariant variant() const { return _variant; }
    void setBusy(bool busy);
    bool busy() const { return _busy; }
    void setIconKind(QMIconKind icon);
    QMIconKind iconKind() const { return _icon; }
    // An invalid colour: the variant's own.
    void setColor(const QColor& color);
    QColor color() const { return _color; }
    void setFullWidth(bool fullWidth);
    void setCompact(bool compact);
    bool compact() const { return _compact; }
    // No room before the icon or label: a text button that stands under lines of text (a link
    // at the foot of a card, the first of a row of links) starts where that text starts. A text
    // button finds that out by itself from where its layouts put it (leadsItsLine, line_start.h),
    // when it keeps to its own width; setFlushStart decides it for the button instead.
    void setFlushStart(bool flush);
    bool flushStart() const;
    // No room after the label or icon: a text button that ends its line under lines of text
    // ("Revoke" at a card's right, after a stretch or beside lines that grow) ends where that
    // text ends. A text button finds that out from its layouts (endsItsLine, line_start.h), as
    // it does the start; setFlushEnd decides it instead (a button placed by hand). One that
    // starts flush keeps the room after it.
    void setFlushEnd(bool flush);
    bool flushEnd() const { return _flushEndChoice.value_or(_endsLine) && !flushStart(); }
    // The large form, for screens read from across a room: `largeHeight` high (at least), with
    // `largeLabelSize`-point semi-bold labels, larger icons, radius and spinner.
    void setLarge(bool large);
    bool large() const { return _large; }
    // The large form's height and label size (the icons follow the label).
    void setLargeMetrics(int height, qreal labelSize);
    // Filled in the theme's secondary container colours, whatever the variant.
    void setTonal(bool tonal);
    bool tonal() const { return _tonal; }
    // The icon after the label; none by default.
    void setTrailingIconKind(QMIconKind icon);
    QMIconKind trailingIconKind() const { return _trailingIcon; }
    // The outline of an outlined button in this colour; an invalid colour: the variant's own.
    void setOutlineColor(const QColor& color);
    // The destructive role (qm_destructive.h): label, icon and outline in the theme's danger red,
    // or a red fill for a filled button; marks the button for isDestructive().
    void setDestructive(bool destructive);
    bool destructive() const { return _destructive; }

    static constexpr int largeHeight = 60;
    static constexpr qreal largeLabelSize = 20;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void refreshEnabled();
    // Works out again whether a text button leads or ends its line, asking the layout again on a
    // change.
    void placeAgainstLine();
    // Sides with room beside the content: one when it starts or ends flush, else two.
    int paddedSides() const { return flushStart() || flushEnd() ? 1 : 2; }
    void placeSpinner();
    void remakeSpinner();
    struct Metrics
    {
        qreal padH, padV, minHeight, iconSize, gap, radius;
    };
    Metrics metrics() const;
    QFont labelFont() const;
    // The label as painted in `available` width: elided and measured once per text, font and
    // width, not on every paint (a row of buttons repaints whenever one of them is enabled).
    struct ShownLabel
    {
        QString text;
        QFont font;
        qreal available = -1;
        QString shown;
        qreal width = 0;
    };
    const ShownLabel& shownLabel(const QFont& font, qreal available) const;

    std::function<void()> _onPressed;
    QMButtonVariant _variant;
    bool _busy = false;
    bool _compact = false;
    std::optional<bool> _flushChoice;    // set by setFlushStart
    std::optional<bool> _flushEndChoice; // set by setFlushEnd
    bool _leadsLine = false;
    bool _endsLine = false;
    bool _large = false;
    bool _tonal = false;
    bool _destructive = false;
    bool _hovered = false;
    int _largeHeight = largeHeight;
    qreal _largeLabelSize = largeLabelSize;
    QMIconKind _icon = QMIconKind::none;
    QMIconKind _trailingIcon = QMIconKind::none;
    QColor _color;
    QColor _outlineColor;
    QMSpinner* _spinner;
    bool _keyboardFocus = false;
    mutable ShownLabel _shownLabel;
};

} // namespace qm
