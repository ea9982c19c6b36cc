#include "widgets/qm_chip_set.h"

#include "widgets/qm_flow_layout.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace qm {

QMChipSet::QMChipSet(Mode mode, const QString& key, QWidget* parent)
    : QWidget(parent), _mode(mode), _key(key), _flow(new QMFlowLayout(this))
{
    setObjectName(key);
    _flow->setMiddleAligned(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QMChipSet::setOptions(std::vector<Option> options)
{
    for (QMChoiceChip* chip : _chips) {
        _flow->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    _chips.clear();
    _options.clear();
    QStringList kept;
    for (const Option& option : options)
        if (_selected.contains(option.value)) kept.append(option.value);
    _selected.clear();
    for (Option& option : options)
        addOption(std::move(option));
    apply(kept);
}

void QMChipSet::addOption(Option option)
{
    const bool on = _selected.contains(option.value) && _mode != Mode::actions;
    QMChoiceChip* chip = makeChip(option);
    _options.push_back(std::move(option));
    _chips.push_back(chip);
    _flow->addWidget(chip);
    if (on) chip->setSelected(true);
    refreshTabOrder();
}

QMChoiceChip* QMChipSet::makeChip(const Option& option)
{
    auto* chip = new QMChoiceChip(option.label, {}, this);
    chip->setObjectName(_key + QLatin1Char('-') + option.value);
    chip->setKind(_mode == Mode::actions ? QMChipKind::action
                  : _ticks               ? QMChipKind::filter
                                         : QMChipKind::choice);
    chip->setCount(option.count);
    const QString value = option.value;
    chip->setOnPressed([this, value] { pressed(value); });
    if (_deletable) {
        QPointer<QMChipSet> self(this);
        chip->setOnDelete([self, value] {
            if (self && self->onDeleted) self->onDeleted(value);
        });
    }
    // Whatever selects a chip (a press, setSelected on the chip itself), single mode keeps one.
    connect(chip, &QAbstractButton::toggled, this, [this, chip](bool on) {
        if (on && _mode == Mode::single)
            for (QMChoiceChip* other : _chips)
                if (other != chip && other->isChecked()) other->setChecked(false);
        _selected = checkedValues();
    });
    chip->installEventFilter(this);
    return chip;
}

QStringList QMChipSet::checkedValues() const
{
    QStringList values;
    for (size_t i = 0; i < _chips.size() && i < _options.size(); ++i)
        if (_chips[i]->isChecked()) values.append(_options[i].value);
    return values;
}

QMChoiceChip* QMChipSet::chip(const QString& value) const
{
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == value) return _chips[i];
    return nullptr;
}

QString QMChipSet::current() const { return _selected.isEmpty() ? QString() : _selected.first(); }

void QMChipSet::setCurrent(const QString& value)
{
    apply(value.isEmpty() ? QStringList() : QStringList{value});
}

QStringList QMChipSet::selected() const { return _selected; }

void QMChipSet::setSelected(const QStringList& values) { apply(values); }

void QMChipSet::setCount(const QString& value, std::optional<qint64> count)
{
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == value) {
            _options[i].count = count;
            _chips[i]->setCount(count);
        }
}

void QMChipSet::setTicks(bool ticks)
{
    _ticks = ticks;
    if (_mode == Mode::actions) return;
    for (QMChoiceChip* chip : _chips)
        chip->setKind(ticks ? QMChipKind::filter : QMChipKind::choice);
}

void QMChipSet::setDeletable(bool deletable)
{
    _deletable = deletable;
    QPointer<QMChipSet> self(this);
    for (size_t i = 0; i < _chips.size(); ++i) {
        if (!deletable) {
            _chips[i]->setOnDelete({});
            continue;
        }
        const QString value = _options[i].value;
        _chips[i]->setOnDelete([self, value] {
            if (self && self->onDeleted) self->onDeleted(value);
        });
    }
}

void QMChipSet::setWraps(bool wraps)
{
    _wraps = wraps;
    _flow->setWraps(wraps);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
}

bool QMChipSet::hasHeightForWidth() const { return _wraps; }

int QMChipSet::heightForWidth(int width) const { return _flow->heightForWidth(width); }

void QMChipSet::apply(const QStringList& values)
{
    QStringList next;
    for (const Option& option : _options)
        if (values.contains(option.value)) next.append(option.value);
    if (_mode == Mode::single && next.size() > 1) next = {next.first()};
    if (_mode == Mode::actions) next.clear();
    for (size_t i = 0; i < _chips.size(); ++i)
        _chips[i]->setSelected(next.contains(_options[i].value));
    _selected = checkedValues();
    refreshTabOrder();
}

void QMChipSet::pressed(const QString& value)
{
    switch (_mode) {
    case Mode::actions:
        if (onPressed) onPressed(value);
        return;
    case Mode::single: {
        QString next = value;
        if (current() == value) {
            if (!_allowNone) {
                if (onChosen) onChosen(value);
                return;
            }
            next.clear();
        }
        apply(next.isEmpty() ? QStringList() : QStringList{next});
        if (auto chosen = onChosen) chosen(next);
        return;
    }
    case Mode::multiple: {
        QStringList next = _selected;
        if (next.contains(value))
            next.removeAll(value);
        else
            next.append(value);
        apply(next);
        if (auto changed = onChanged) changed(_selected);
        return;
    }
    }
}

void QMChipSet::refreshTabOrder()
{
    // One tab stop for the whole set: the focused chip, else the chosen one, else the first.
    QMChoiceChip* anchor = nullptr;
    for (QMChoiceChip* chip : _chips)
        if (chip->hasFocus()) anchor = chip;
    if (!anchor && !_selected.isEmpty()) anchor = chip(_selected.first());
    if (!anchor && !_chips.empty()) anchor = _chips.front();
    for (QMChoiceChip* chip : _chips)
        chip->setFocusPolicy(chip == anchor ? Qt::StrongFocus : Qt::ClickFocus);
}

void QMChipSet::moveFocus(QMChoiceChip* from, int step)
{
    const auto at = std::find(_chips.begin(), _chips.end(), from);
    if (at == _chips.end()) return;
    const int count = int(_chips.size());
    int index = int(at - _chips.begin());
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        QMChoiceChip* next = _chips[size_t(index)];
        if (next->isEnabled() && next->isVisible()) {
            next->setFocusPolicy(Qt::StrongFocus);
            next->setFocus(Qt::TabFocusReason); // arrows are the keyboard: show the ring
            refreshTabOrder();
            return;
        }
    }
}

bool QMChipSet::eventFilter(QObject* watched, QEvent* event)
{
    auto* chip = qobject_cast<QMChoiceChip*>(watched);
    if (chip && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (key == Qt::Key_Right || key == Qt::Key_Down) {
            moveFocus(chip, (key == Qt::Key_Right && rtl) ? -1 : 1);
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Up) {
            moveFocus(chip, (key == Qt::Key_Left && rtl) ? 1 : -1);
            return true;
        }
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            if (!_chips.empty()) {
                QMChoiceChip* edge = key == Qt::Key_Home ? _chips.front() : _chips.back();
                moveFocus(edge, 0);
            }
            return true;
        }
    }
    if (chip && event->type() == QEvent::FocusIn) refreshTabOrder();
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
