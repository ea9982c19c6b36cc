#include "widgets/qm_radio_group.h"

#include "widgets/qm_check_row.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace qm {

QMRadioGroup::QMRadioGroup(std::vector<Option> options, const QString& key, QWidget* parent)
    : QWidget(parent), _options(std::move(options))
{
    setObjectName(key);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (size_t i = 0; i < _options.size(); ++i) {
        auto* row = new QMCheckRow(QMCheckRow::Mark::radio, _options[i].label, _options[i].secondary, this);
        row->setObjectName(key + QLatin1Char('-') + _options[i].value);
        connect(row, &QAbstractButton::clicked, this, [this, i](bool) { choose(int(i), false); });
        row->installEventFilter(this);
        column->addWidget(row);
        _rows.push_back(row);
    }
    refreshFocusStops();
}

QMCheckRow* QMRadioGroup::row(const QString& value) const
{
    for (size_t i = 0; i < _options.size(); ++i)
        if (_options[i].value == value) return _rows[i];
    return nullptr;
}

void QMRadioGroup::setCurrent(const QString& value)
{
    _current = value;
    for (size_t i = 0; i < _rows.size(); ++i)
        _rows[i]->setChecked(_options[i].value == value);
    refreshFocusStops();
}

void QMRadioGroup::choose(int index, bool byKeyboard)
{
    if (index < 0 || index >= int(_rows.size()) || !_rows[size_t(index)]->isEnabled()) {
        setCurrent(_current); // a press on a disabled or stray row changes nothing
        return;
    }
    const QString value = _options[size_t(index)].value;
    const bool changed = value != _current;
    setCurrent(value);
    if (byKeyboard) _rows[size_t(index)]->setFocus(Qt::TabFocusReason);
    if (changed)
        if (auto chosen = onChosen) chosen(value);
}

void QMRadioGroup::refreshFocusStops()
{
    QMCheckRow* stop = row(_current);
    if (!stop && !_rows.empty()) stop = _rows.front();
    for (QMCheckRow* r : _rows)
        r->setFocusPolicy(r == stop || r->hasFocus() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool QMRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto at = std::find(_rows.begin(), _rows.end(), watched);
        if (at != _rows.end()) {
            const int index = int(at - _rows.begin());
            const int count = int(_rows.size());
            // The next enabled row in `step`'s direction, wrapping round as radio buttons do.
            const auto next = [&](int step) {
                int i = index;
                for (int tries = 0; tries < count; ++tries) {
                    i = (i + step + count) % count;
                    if (_rows[size_t(i)]->isEnabled()) return i;
                }
                return index;
            };
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right:
                choose(next(1), true);
                return true;
            case Qt::Key_Up:
            case Qt::Key_Left:
                choose(next(-1), true);
                return true;
            case Qt::Key_Home:
                choose(0, true);
                return true;
            case Qt::Key_End:
                choose(count - 1, true);
                return true;
            default:
                break;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) refreshFocusStops();
    return QWidget::eventFilter(watched, event);
}

} // namespace qm
