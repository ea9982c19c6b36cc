#pragma once
// KeyedPinField: a place for the kit's PIN field that brings a fresh, empty field whenever its
// key changes (the lock screen and the PIN page key it by step and attempt, so a wrong or
// refused PIN, or a new step, always leaves an empty field). The field carries the key as its
// objectName and takes the focus when it is shown.
//
//   auto* place = new qm::KeyedPinField(this);
//   place->present(u"pin-choose-1"_s, u"New PIN"_s, u"Continue"_s, busy, [c](const QString& pin) {
//       c->submit(pin);
//   });
//   place->setBusy(true);                  // the field's button shows the spinner
//
// Showing the same key again only updates the labels and the busy flag: what was typed stays.
#include "widgets/qm_pin_field.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace qm {

class KeyedPinField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minDigits = 4;
    static constexpr int maxDigits = 6;

    explicit KeyedPinField(QWidget* parent = nullptr);

    void present(const QString& key, const QString& label, const QString& submitLabel, bool busy,
                 std::function<void(const QString&)> onSubmitted);
    void setBusy(bool busy);
    QString key() const { return _key; }
    QMPinField* field() const { return _field; }

private:
    QVBoxLayout* _layout;
    QPointer<QMPinField> _field;
    QString _key;
    QString _label;
    QString _submitLabel;
};

} // namespace qm
