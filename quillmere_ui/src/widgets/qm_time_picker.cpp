#include "widgets/qm_time_picker.h"

#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qm {

namespace {

const QString kTimeRefused = QStringLiteral("Type a time like 7:30 or 19:05.");
constexpr int kMinutesPerDay = 24 * 60;
constexpr int kListRowsShown = 5;

// Splits a trailing am/pm word off `text`: -1 none, 0 am, 1 pm.
int splitMeridiem(QString& text, const QLocale& locale)
{
    const QString lower = text.toLower();
    const QStringList amWords{locale.amText().toLower(),
                              QStringLiteral("am"), QStringLiteral("a.m."), QStringLiteral("a")};
    const QStringList pmWords{locale.pmText().toLower(),
                              QStringLiteral("pm"), QStringLiteral("p.m."), QStringLiteral("p")};
    for (int which = 0; which < 2; ++which)
        for (const QString& word : which == 0 ? amWords : pmWords) {
            if (word.isEmpty() || !lower.endsWith(word)) continue;
            const QString head = text.left(text.size() - word.size()).trimmed();
            if (head.isEmpty() || !head.back().isDigit()) continue;
            text = head;
            return which;
        }
    return -1;
}

} // namespace

bool usesTwelveHourClock(const QLocale& locale)
{
    return locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

QString timeText(QTime time, const QLocale& locale)
{
    if (usesTwelveHourClock(locale)) {
        const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
        return QStringLiteral("%1:%2 %3")
                                  .arg(hour12)
                                  .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                  .arg((time.hour() < 12 ? locale.amText() : locale.pmText()).toLower());
    }
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

std::optional<QTime> parseTimeText(const QString& typed, const QLocale& locale)
{
    QString text = typed.trimmed();
    const int meridiem = splitMeridiem(text, locale);
    static const QRegularExpression withMinutes(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$"));
    static const QRegularExpression hourOnly(QStringLiteral("^(\\d{1,2})$"));
    int hour = -1;
    int minute = 0;
    if (const auto m = withMinutes.match(text); m.hasMatch()) {
        hour = m.captured(1).toInt();
        minute = m.captured(2).toInt();
    } else if (const auto h = hourOnly.match(text); h.hasMatch() && meridiem >= 0) {
        hour = h.captured(1).toInt();
    } else {
        return std::nullopt;
    }
    if (minute > 59) return std::nullopt;
    if (meridiem >= 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (meridiem == 1 ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return QTime(hour, minute);
}

QMTimePicker::QMTimePicker(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qmTimePicker"));
    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("qmTimePickerField"));
    _field->setAccessibleName(QStringLiteral("Time"));
    _field->setPlaceholderText(QStringLiteral("7:30"));
    _error = new QMLabel(
        QString(),
        [](const AppTheme& t) {
            return t.textTheme.bodySmall.withColor(errorTextColor(t.colorScheme.brightness));
        },
        this);
    _error->setObjectName(QStringLiteral("qmTimePickerError"));
    _error->setTextFormat(Qt::PlainText);
    _error->hide();
    _list = new QListWidget(this);
    _list->setObjectName(QStringLiteral("qmTimePickerList"));
    _list->setAccessibleName(QStringLiteral("Times"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(activeTheme().controls.chipInnerGap);
    column->addWidget(_field);
    column->addWidget(_error);
    column->addWidget(_list, 1);
    // A typed time the field can read moves the list to it, so the two never disagree.
    connect(_field, &QLineEdit::textEdited, this, [this] {
        check();
        if (const auto t = time()) showInList(*t);
    });
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        check();
        if (const auto t = time()) Q_EMIT chosen(*t);
    });
    connect(_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QTime t = item->data(Qt::UserRole).toTime();
        setTime(t);
        Q_EMIT chosen(t);
    });
    connect(_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (!item || !_list->hasFocus()) return;
        _field->setText(wordsFor(item->data(Qt::UserRole).toTime()));
        check();
    });
    watchTheme(this, [this] { applyStyle(); });
    fillList();
}

void QMTimePicker::applyStyle()
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& scheme = theme.colorScheme;
    const ControlMetrics& m = theme.controls;
    _field->setFont(scaledFont(theme.textTheme.bodyLarge));
    _list->setFont(scaledFont(theme.textTheme.bodyMedium));
    const QString field =
        QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                       " padding: 0 %5px; min-height: %6px; }"
                       "QLineEdit:focus { border: 2px solid %7; }")
                           .arg(theme.input.fill.name(), scheme.onSurface.name(),
                                (_valid ? theme.input.border : theme.input.errorBorder).name())
                           .arg(m.fieldRadius)
                           .arg(m.fieldPaddingH)
                           .arg(m.fieldHeight - 2)
                           .arg((_valid ? theme.input.focusedBorder : theme.input.errorBorder).name());
    _field->setStyleSheet(field);
    _list->setStyleSheet(QStringLiteral("QListWidget { background: %1; color: %2; border-radius: %3px; outline: 0px; }"
                       "QListWidget::item { min-height: %4px; padding: 0px %5px; border: 0px; }"
                       "QListWidget::item:selected { background: %6; color: %7; }"
                       "QListWidget:focus { border: 2px solid %8; }"
                       "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px; }"
                       "QScrollBar::handle:vertical { background: %9; border-radius: 2px; min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(scheme.surfaceContainerLow.name(), scheme.onSurface.name())
            .arg(m.fieldRadius)
            .arg(m.fieldHeight - 8)
            .arg(m.fieldPaddingH)
            .arg(scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name(),
                 theme.input.focusedBorder.name(), scheme.outlineVariant.name()));
    _list->setFixedHeight((m.fieldHeight - 8) * kListRowsShown + 4);
}

void QMTimePicker::setLocale(const QLocale& locale)
{
    _locale = locale;
    QWidget::setLocale(locale);
    const std::optional<QTime> kept = time();
    fillList();
    if (kept) setTime(*kept);
}

void QMTimePicker::setTimeWords(std::function<QString(QTime)> words)
{
    _words = std::move(words);
    const std::optional<QTime> kept = time();
    fillList();
    if (kept) setTime(*kept);
}

QString QMTimePicker::wordsFor(QTime time) const { return _words ? _words(time) : timeText(time, _locale); }

void QMTimePicker::setStepMinutes(int minutes)
{
    _step = std::clamp(minutes, 1, kMinutesPerDay);
    fillList();
}

void QMTimePicker::fillList()
{
    const QSignalBlocker quiet(_list);
    _list->clear();
    for (int minute = 0; minute < kMinutesPerDay; minute += _step) {
        const QTime t(minute / 60, minute % 60);
        auto* item = new QListWidgetItem(wordsFor(t), _list);
        item->setData(Qt::UserRole, t);
    }
}

std::optional<QTime> QMTimePicker::time() const { return parseTimeText(_field->text(), _locale); }

void QMTimePicker::setTime(QTime t)
{
    _field->setText(wordsFor(t));
    check();
    showInList(t);
}

void QMTimePicker::showInList(QTime t)
{
    // The list shows the nearest time at or before it.
    const int row = (t.hour() * 60 + t.minute()) / _step;
    if (row < _list->count()) {
        const QSignalBlocker quiet(_list);
        _list->setCurrentRow(row);
        _list->scrollToItem(_list->item(row), QAbstractItemView::PositionAtCenter);
    }
}

void QMTimePicker::check()
{
    const bool valid = time().has_value();
    _error->setText(valid ? QString() : kTimeRefused);
    _error->setVisible(!valid);
    _field->setAccessibleDescription(valid ? QString() : kTimeRefused);
    if (valid == _valid) return;
    _valid = valid;
    applyStyle(); // the field's border tells it
    Q_EMIT validityChanged(valid);
}

} // namespace qm
