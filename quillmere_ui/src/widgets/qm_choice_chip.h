#pragma once
// A chip: a small rounded label a person chooses, filters with, acts with or removes.
//
//   auto* chip = new qm::QMChoiceChip(u"To do"_s, [c] { c->setProgressFilter(u"TODO"_s); });
//   qm::bindProperty(chip, &qm::QMChoiceChip::setSelected, [c] { return c->filter() == u"TODO"_s; });
//   chip->setKind(qm::QMChipKind::filter);   // a tick before the label while selected
//   chip->setCount(12);                      // "Waiting  12"
//   chip->setOnDelete([c, id] { c->remove(id); }); // a cross at its end; Delete or Backspace too
//   chip->setNewBadge(true);                 // a small "New" pill after the label
//   chip->setLeadingIcon(qm::QMIconKind::lock); // a mark before the label (a locked choice)
//   chip->setLeadingIcon(qm::QMIconKind::check, qm::QMStatusTone::positive); // a green tick: done
//
// Kinds: `choice` (one of several) and `filter` (any of several), both filled with a tick while
// selected (the one look of a chosen option in the kit), and `action` (never selected; it only
// runs its action). A press (click, Space, Return or Enter)
// runs the action given and leaves the selection to whoever decides it: a chip alone is
// selected through setSelected; a QMChipSet chooses for its chips. The chip is a checkable
// button, so assistive tools read its selection; its accessible name is its label with the
// count and "new" added.
#include "widgets/qm_icon.h"
#include "widgets/qm_tones.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace qm {

enum class QMChipKind { choice, filter, action };

class QMChoiceChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit QMChoiceChip(const QString& label, std::function<void()> onPressed = {},
                          QWidget* parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString& label);
    bool selected() const { return isChecked(); }
    void setSelected(bool selected);
    QMChipKind kind() const { return _kind; }
    void setKind(QMChipKind kind);
    // An action chip (the same as setKind(action) / setKind(choice)).
    void setActionChip(bool action) { setKind(action ? QMChipKind::action : QMChipKind::choice); }
    void setOnPressed(std::function<void()> onPressed) { _onPressed = std::move(onPressed); }

    std::optional<qint64> count() const { return _count; }
    void setCount(std::optional<qint64> count);
    void setNewBadge(bool shown);
    // A mark before the label; none: no mark. With a tone the mark takes the tone's colour (a
    // green tick for a part that is done), else the label's.
    void setLeadingIcon(QMIconKind icon) { setLeadingIcon(icon, std::nullopt); }
    void setLeadingIcon(QMIconKind icon, std::optional<QMStatusTone> tone);
    QMIconKind leadingIcon() const { return _leadingIcon; }
    std::optional<QMStatusTone> leadingTone() const { return _leadingTone; }
    // The colour the leading mark is painted in, in the current theme and state.
    QColor leadingColor() const;
    bool deletable() const { return bool(_onDelete); }
    // A cross at the chip's end runs `onDelete` (so do Delete and Backspace); empty: none.
    void setOnDelete(std::function<void()> onDelete);
    // Where the cross is, in the chip's coordinates (empty when not deletable).
    QRect deleteArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void nextCheckState() override {} // a press never toggles by itself
    void changeEvent(QEvent*) override;

private:
    void refreshName();
    QString countText() const;
    QColor inkColor() const; // the label's colour
    QFont labelFont() const;
    QFont countFont() const;
    QMChipKind _kind = QMChipKind::choice;
    std::function<void()> _onPressed;
    std::function<void()> _onDelete;
    std::optional<qint64> _count;
    bool _newBadge = false;
    QMIconKind _leadingIcon = QMIconKind::none;
    std::optional<QMStatusTone> _leadingTone;
    bool _keyboardFocus = false;
    bool _hovered = false;
};

} // namespace qm
