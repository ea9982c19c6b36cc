#pragma once
// A time of day, typed or picked from a list. The field reads "7:30" and "07:30" as 07:30,
// "19:05", and "7:30 pm" / "7 pm" forms; it refuses "24:00", "7:5", "7:60" and anything else
// with a sentence under the field. Times show in the locale's 12- or 24-hour form; the list
// holds the day's times every `step` minutes.
//
//   auto* picker = new qm::QMTimePicker;
//   picker->setLocale(QLocale(u"en_US"_s));      // 12-hour: "7:30 PM"
//   picker->setTime(QTime(18, 0));
//   QObject::connect(picker, &qm::QMTimePicker::chosen, ...);   // Return on a good time, or a list pick
//
// An app that words every time on screen one way gives the picker its words, so the field and
// the list read as the rest of the app does (the typed forms above are read either way):
//
//   picker->setTimeWords([](QTime t) { return t.toString(u"h:mm ap"_s); });   // "7:30 pm"
//
// Keyboard: the field first, then the list (Up and Down, Return chooses).
#include <QLocale>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QLineEdit;

namespace qm {

class QMLabel;

// Reads a typed time: hours 0 to 23 with two-digit minutes ("7:30", "07:30", "19:05"), or
// 1 to 12 with "am"/"pm" (the locale's words too), minutes then optional ("7 pm", "7:30 PM").
// A dot may stand for the colon. Anything else is none.
std::optional<QTime> parseTimeText(const QString& text, const QLocale& locale = QLocale());
// Whether the locale writes times in 12-hour form.
bool usesTwelveHourClock(const QLocale& locale);
// The time as the locale writes it, hours and minutes only, its am/pm in lower case as every
// time of the app is ("07:30", "7:30 am").
QString timeText(QTime time, const QLocale& locale);

class QMTimePicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultStepMinutes = 15;
    explicit QMTimePicker(QWidget* parent = nullptr);

    void setLocale(const QLocale& locale);
    // How the field and the list word a time; empty: timeText in the picker's locale.
    void setTimeWords(std::function<QString(QTime)> words);
    void setStepMinutes(int minutes);
    // The time typed or picked; none while the field holds something it cannot read.
    std::optional<QTime> time() const;
    void setTime(QTime time);
    QLineEdit* field() const { return _field; }
    QListWidget* list() const { return _list; }
    QMLabel* errorLabel() const { return _error; }

Q_SIGNALS:
    void chosen(QTime time);
    void validityChanged(bool valid);

private:
    void fillList();
    void showInList(QTime time);
    QString wordsFor(QTime time) const;
    void check();
    void applyStyle();
    QLocale _locale;
    std::function<QString(QTime)> _words;
    int _step = defaultStepMinutes;
    QLineEdit* _field;
    QMLabel* _error;
    QListWidget* _list;
    bool _valid = true;
};

} // namespace qm
