#pragma once
// A list tile: one row of a list a person taps as a whole. A leading icon or avatar, a title,
// secondary lines under it, and at its end a chevron (it opens a page), a count, or a control
// (a switch, a button). With an action it takes keyboard focus, shows hover and a focus ring
// and runs the action on a click anywhere, Return, Enter or Space; a row without one whose
// trailing control is an on/off button (a switch, a checkbox) passes a tap on to it.
// Controls inside it (a trailing button) keep their own clicks.
//
//   auto* row = new qm::QMListTile(qm::QMListTile::icon(qm::QMIconKind::lock), u"Change PIN"_s,
//                                  u"Four to six digits"_s, qm::QMListTile::chevron(),
//                                  [c] { c->changePin(); });
//   auto* card = new qm::QMListTile(qm::QMListTile::icon(qm::QMIconKind::inbox), u"3 unread"_s);
//   card->setLook(qm::QMListTile::Look::card);   // its own card surface (a feed of cards)
//   card->addLine(u"From your classes"_s);
//   card->setTrailing(qm::QMListTile::count(3));
//
// Labels are plain text; the accessible name is the title (and the first secondary line as its
// description).
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QVBoxLayout;

namespace qm {

class QMListTile : public QWidget
{
    Q_OBJECT
    // The row a picker list marks as the current choice: drawn on the kit's selected tint, its
    // title, lines and trailing count keeping their own colours so they read in both themes.
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
public:
    enum class Look { plain, card };

    explicit QMListTile(const QString& title, QWidget* parent = nullptr);
    QMListTile(QWidget* leading, const QString& title, std::optional<QString> secondary = std::nullopt,
               QWidget* trailing = nullptr, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    // Leading and trailing pieces in the kit's sizes and colours.
    static QMIconView* icon(QMIconKind kind, QColor color = {});
    static QWidget* chevron();
    static QWidget* count(qint64 count);

    QMLabel* titleLabel() const { return _title; }
    // The first secondary line (empty and hidden until given).
    QMLabel* subtitleLabel() const { return _lines.front(); }
    void setSubtitle(const QString& text);
    // Another secondary line under the others.
    QMLabel* addLine(const QString& text);
    const std::vector<QMLabel*>& lines() const { return _lines; }
    // A widget under the lines (a progress bar, a chip).
    void setExtra(QWidget* extra);
    void setLeading(QWidget* leading);
    QWidget* leading() const { return _leading; }
    void setTrailing(QWidget* trailing);
    QWidget* trailing() const { return _trailing; }
    // Where the leading piece sits against several lines: their middle (the default) or top.
    void setLeadingAlignment(Qt::Alignment alignment);
    void setTitleStyle(StyleOf style);
    void setSecondaryStyle(StyleOf style);
    void setLook(Look look);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

    void setOnTap(std::function<void()> onTap);
    bool tappable() const { return bool(_onTap) || passesTapToTrailing(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void activate();
    bool passesTapToTrailing() const;
    void refreshInteraction();
    void applyMargins();
    QBoxLayout* _row;
    QVBoxLayout* _column;
    QMLabel* _title;
    std::vector<QMLabel*> _lines;
    StyleOf _secondaryStyle;
    QWidget* _leading = nullptr;
    QWidget* _trailing = nullptr;
    QWidget* _extra = nullptr;
    Qt::Alignment _leadingAlignment = Qt::AlignVCenter;
    std::function<void()> _onTap;
    Look _look = Look::plain;
    bool _keyboardFocus = false;
    bool _hovered = false;
    bool _selected = false;
};

} // namespace qm
