#pragma once
// A strip of tabs with an underline under the chosen one, an optional title above them and an
// optional row below (filters, a search field). The strip is one Tab stop (the chosen tab);
// Left and Right (Home, End) switch tabs at once, as do a click, Space and Return;
// Ctrl+Page Down and Ctrl+Page Up switch from anywhere inside the strip's window part that
// holds it (`setSwitchKeysOn(page)`).
//
//   auto* tabs = new qm::QMTabStrip({{u"ALL"_s, u"All"_s}, {u"MINE"_s, u"Mine"_s, 3}}, u"queue-tabs"_s);
//   tabs->setTitle(u"Picture queue"_s);
//   tabs->setBottom(filterRow);
//   tabs->onChosen = [c](const QString& value) { c->showTab(value); };
//   qm::bindProperty(tabs, &qm::QMTabStrip::setCurrent, c->tab);
//
// Each tab is a checkable button named `key` + "-" + its value, its accessible name its label
// (with its count).
#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;

namespace qm {

class QMLabel;

class QMTabStrip : public QWidget
{
    Q_OBJECT
public:
    struct Tab
    {
        QString value;
        QString label;
        std::optional<qint64> count = std::nullopt;
    };
    QMTabStrip(std::vector<Tab> tabs, const QString& key, QWidget* parent = nullptr);

    // The title above the tabs (empty: none).
    void setTitle(const QString& title);
    QMLabel* titleLabel() const { return _title; }
    // A row under the tabs, owned by the strip from then on (null: none).
    void setBottom(QWidget* bottom);
    QWidget* bottom() const { return _bottom; }

    void setCurrent(const QString& value);
    QString current() const { return _current; }
    int currentIndex() const;
    void setCount(const QString& value, std::optional<qint64> count);
    QAbstractButton* tab(const QString& value) const;
    const std::vector<Tab>& tabs() const { return _tabs; }
    // Ctrl+Page Down / Ctrl+Page Up switch tabs while the focus is anywhere inside `scope`.
    void setSwitchKeysOn(QWidget* scope);
    // Switches to the next (1) or previous (-1) enabled tab, as a person would.
    void step(int direction);

    std::function<void(const QString&)> onChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void choose(int index, bool byKeyboard);
    void refreshFocusStops();
    std::vector<Tab> _tabs;
    std::vector<QAbstractButton*> _buttons;
    QString _key;
    QString _current;
    QMLabel* _title;
    QWidget* _bottom = nullptr;
    QBoxLayout* _column;
};

} // namespace qm
