#pragma once
// Small pieces the test page and its dialogs share: text labels in the theme's styles, a
// section that rebuilds its content whenever what it reads changes, an on/off switch, a choice
// chip, a tick row and a two-way segmented choice. Every control takes Tab focus and shows a
// focus ring only for keyboard focus.
//
//   auto* title = qm::detailText(u"Re-tests"_s, qm::DetailText::title);
//   auto* section = qm::detailSection([c] { return c->canRunDaily() ? makeCard(c) : nullptr; });
//   auto* sw = new qm::QMSwitch;  sw->setChecked(true);
#include "platform/state/rx.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMEmptyState;

enum class DetailText { headline, title, body, bodyStrong, secondary, small, error, caution };

// A word-wrapped plain-text label in one of the page's styles.
QMLabel* detailText(const QString& text, DetailText style, QWidget* parent = nullptr);
// The colours of the page that are not the theme's own.
namespace detailColors {
inline const QColor green{0x1E, 0x9E, 0x5A};
inline const QColor amber{0xE0, 0xA1, 0x00};
inline const QColor red{0xD6, 0x45, 0x45};
} // namespace detailColors

// The body of a page that loads: a stack of a spinner (page 0), an error state with a Retry
// button (page 1), any `extraPages` in order, and last a scroll area whose centred `content`
// column is at most `maxContentWidth` wide. The parts are named `<name>-spinner`,
// `<name>-error` and `<name>-body`; `bottomInset` is added to the bottom margin.
struct DetailPageBody
{
    QStackedWidget* stack = nullptr;
    QMEmptyState* error = nullptr;
    QWidget* content = nullptr;
};
DetailPageBody detailPageBody(QWidget* parent, const QString& name, const QString& errorMessage,
                              std::function<void()> retry, int maxContentWidth, int bottomInset = 0,
                              const QList<QWidget*>& extraPages = {});

// A holder whose content `make` builds; rebuilt (one run per event-loop turn) whenever an
// observable that `make` read changes; hidden while `make` gives null.
QWidget* detailSection(std::function<QWidget*()> make, QWidget* parent = nullptr);

// A rounded, checkable chip ("Untimed", "15 min").
class DetailChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit DetailChip(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool _keyboardFocus = false;
};

// A row with a tick box, a title and a subtitle; the whole row toggles.
class DetailTickRow : public QAbstractButton
{
    Q_OBJECT
public:
    DetailTickRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    QString _subtitle;
    bool _keyboardFocus = false;
};

// A dense row of the page: a leading icon slot, a title and a subtitle, and a trailing widget;
// tappable when given an action.
class DetailRow : public QAbstractButton
{
    Q_OBJECT
public:
    DetailRow(const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
              QWidget* parent = nullptr);
    QMLabel* titleLabel() const { return _title; }
    QMLabel* subtitleLabel() const { return _subtitle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    QMLabel* _title;
    QMLabel* _subtitle;
    bool _keyboardFocus = false;
};

// Places its widgets left to right and wraps to a new line when the width runs out.
class DetailFlowLayout : public QLayout
{
public:
    explicit DetailFlowLayout(QWidget* parent = nullptr, int spacing = 8);
    ~DetailFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;
    QList<QLayoutItem*> _items;
    int _gap;
};

} // namespace qm
