#pragma once
// A column of radio rows with exactly one chosen (or none until a person chooses). The group is
// one Tab stop (the chosen row); Up and Down (Left and Right, Home, End) move the choice as
// radio buttons do; a click, Space or Return chooses. Each row is a QMCheckRow named `key` +
// "-" + its value.
//
//   auto* when = new qm::QMRadioGroup({{u"NOW"_s, u"Now"_s}, {u"LATER"_s, u"Later"_s, u"Pick a day"_s}},
//                                     u"publish-when"_s);
//   when->onChosen = [c](const QString& value) { c->setWhen(value); };
//   qm::bindProperty(when, &qm::QMRadioGroup::setCurrent, c->when);
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMCheckRow;

class QMRadioGroup : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        QString value;
        QString label;
        std::optional<QString> secondary = std::nullopt;
    };
    QMRadioGroup(std::vector<Option> options, const QString& key, QWidget* parent = nullptr);

    void setCurrent(const QString& value);
    QString current() const { return _current; }
    QMCheckRow* row(const QString& value) const;
    const std::vector<Option>& options() const { return _options; }
    std::function<void(const QString&)> onChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index, bool byKeyboard);
    void refreshFocusStops();
    std::vector<Option> _options;
    std::vector<QMCheckRow*> _rows;
    QString _current;
};

} // namespace qm
