#pragma once
// Small widgets of the test creation and question chooser pages: a choice or filter chip, an
// on/off switch with its title and subtitle, plain-text labels in the page's styles, and the
// amber colour of what needs attention.
//
//   auto* chip = new qm::CreateChip(u"Easy"_s);            // checkable pill; a tick while checked
//   auto* row = new qm::CreateSwitchRow(u"Daily test"_s, u"Students see it ..."_s);
//   qm::bindChecked(row->toggle(), c->daily, [c](bool on) { c->setDaily(on); });
//
// Everything is reachable by keyboard (Tab, then Space) and draws its focus ring.
#include "theme/app_theme.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMLabel;

// Attention (short pools, not enough questions) and the secondary text colour of the theme.
inline constexpr QRgb createAmber = 0xFFE0A100;
QColor createSecondaryColour(const AppTheme& theme);
QColor createErrorColour(const AppTheme& theme);

// A plain-text, word-wrapping label in a text style of the theme.
QMLabel* createText(const QString& text, StyleOf style, QWidget* parent = nullptr);
StyleOf createBodyStyle();
StyleOf createSmallSecondaryStyle();
StyleOf createErrorStyle();
StyleOf createHeadingStyle();
StyleOf createTitleStyle();
// A section heading (announced as a heading).
QMLabel* createHeading(const QString& text, QWidget* parent = nullptr);

// A rounded pill, filled while checked (with a tick for filter chips).
class CreateChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CreateChip(const QString& label, bool tick = false, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void checkStateSet() override;

private:
    bool _tick;
    bool _keyboardFocus = false;
};

// A title, an optional subtitle below it and a switch at the end; a click on the row toggles.
class CreateSwitchRow : public QWidget
{
    Q_OBJECT
public:
    CreateSwitchRow(const QString& title, std::optional<QString> subtitle = std::nullopt,
                    QWidget* parent = nullptr);
    QMSwitch* toggle() const { return _switch; }
    QMLabel* subtitle() const { return _subtitle; }
    void setSubtitle(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QMSwitch* _switch;
    QMLabel* _subtitle;
};

// Lays its child widgets out in rows, wrapping to the next row when one is full.
class CreateWrap : public QWidget
{
    Q_OBJECT
public:
    explicit CreateWrap(QWidget* parent = nullptr);
    void add(QWidget* child);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent*) override;

private:
    int place(int width, bool apply) const;
    std::vector<QWidget*> _children;
};

} // namespace qm
