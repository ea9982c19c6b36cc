#include "app/features/app_lock/widgets/keyed_pin_field.h"

#include "widgets/qm_pin_field.h"

#include <QVBoxLayout>

namespace qm {

KeyedPinField::KeyedPinField(QWidget* parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

void KeyedPinField::present(const QString& key, const QString& label, const QString& submitLabel, bool busy,
                            std::function<void(const QString&)> onSubmitted)
{
    if (_field && key == _key && label == _label && submitLabel == _submitLabel) {
        _field->setBusy(busy);
        return;
    }
    if (_field) {
        // Emptied before it goes, so no typed digits stay behind in the old widget.
        _field->clear();
        _field->hide();
        _field->deleteLater();
    }
    _key = key;
    _label = label;
    _submitLabel = submitLabel;
    _field = new QMPinField(std::move(onSubmitted), label, submitLabel, busy, minDigits, maxDigits, this);
    _field->setObjectName(key);
    _layout->addWidget(_field);
    _field->show();
}

void KeyedPinField::setBusy(bool busy)
{
    if (_field) _field->setBusy(busy);
}

} // namespace qm
