#pragma once
// Rows a person ticks: a checkbox row, a radio row and a switch row. Each is a checkable button
// as wide as its column: a mark (a box, a ring, or a switch at the end), a title, an optional
// secondary line and an optional trailing widget; a click anywhere on the row, Space, Return or
// Enter toggles it. The accessible name is the title.
//
//   auto* remember = new qm::QMCheckRow(u"Remember this device"_s, u"For 30 days"_s);
//   qm::bindChecked(remember, c->remember, [c](bool on) { c->setRemember(on); });
//   auto* daily = new qm::QMSwitchRow(u"Daily test"_s, u"Students see it only when you enable it."_s);
//
// Radio rows come in a QMRadioGroup, which keeps exactly one chosen.
#include <QAbstractButton>
#include <QString>

#include <optional>

namespace qm {

class QMLabel;
class QMSwitch;

class QMCheckRow : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Mark { checkbox, radio, switchAtEnd };
    explicit QMCheckRow(const QString& title, std::optional<QString> secondary = std::nullopt,
                        QWidget* parent = nullptr);
    QMCheckRow(Mark mark, const QString& title, std::optional<QString> secondary = std::nullopt,
               QWidget* parent = nullptr);

    Mark mark() const { return _mark; }
    QMLabel* titleLabel() const { return _title; }
    QMLabel* secondaryLabel() const { return _secondary; }
    void setSecondary(const QString& text);
    // A widget at the row's end (a count, a chip); it takes no clicks of its own.
    void setTrailing(QWidget* trailing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // A radio row is only ever chosen, never un-chosen, by a press.
    void nextCheckState() override;

private:
    int markSlot() const;
    void place();
    Mark _mark;
    QMLabel* _title;
    QMLabel* _secondary;
    QWidget* _trailing = nullptr;
    bool _keyboardFocus = false;
    bool _hovered = false;
};

// A switch row: the title and secondary line at the start, the switch at the end.
class QMSwitchRow : public QMCheckRow
{
    Q_OBJECT
public:
    explicit QMSwitchRow(const QString& title, std::optional<QString> secondary = std::nullopt,
                         QWidget* parent = nullptr)
        : QMCheckRow(Mark::switchAtEnd, title, std::move(secondary), parent)
    {}
};

} // namespace qm
