#pragma once
// A drop-down: a QComboBox drawn as the theme's input field, with a chevron at its end, a focus
// ring for keyboard focus and its list in the theme's colours. Up and Down change the choice
// while closed; Space, Alt+Down or a click open the list. Offers value and label pairs.
//
//   auto* status = new qm::QMDropdown(u"Status"_s);             // the accessible name
//   status->setOptions({{u"ALL"_s, u"All tests"_s}, {u"OPEN"_s, u"Open"_s}});
//   status->onChosen = [c](const QString& value) { c->setStatus(value); };
//   qm::bindProperty(status, &qm::QMDropdown::setCurrent, c->status);
//
// Plain QComboBox calls (addItem with data, setCurrentIndex) keep working on it.
#include <QComboBox>

#include <functional>
#include <utility>
#include <vector>

namespace qm {

class QMDropdown : public QComboBox
{
    Q_OBJECT
public:
    using Options = std::vector<std::pair<QString, QString>>; // value, label
    explicit QMDropdown(const QString& accessibleName = {}, QWidget* parent = nullptr);

    void setOptions(const Options& options);
    // The chosen option's value (its item data as a string).
    QString current() const;
    void setCurrent(const QString& value);
    // Runs with the value a person chose (never for setCurrent).
    std::function<void(const QString&)> onChosen;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void applyTheme();
    bool _keyboardFocus = false;
};

} // namespace qm
