#pragma once
// A month calendar to choose one day between a first and a last day. Weeks start on the
// locale's first day of the week and weekday names come from the locale; "today" is given (so
// tests fix it), ringed in the grid. Days outside the bounds draw faded and cannot be chosen,
// by click or by keyboard; the month arrows stop at the bounds' months.
//
// Keyboard: the grid is one Tab stop; the arrows move the focused day by a day or a week (never
// past a bound), Page Up / Page Down by a month, Home / End to the week's start and end, Space
// or Return choose the focused day. The accessible name follows the focused day.
//
//   auto* picker = new qm::QMDatePicker(today);
//   picker->setBounds(today, today.addDays(366));
//   picker->setLocale(QLocale(u"en_GB"_s));         // weeks from Monday
//   picker->setSelected(initial);
//   QObject::connect(picker, &qm::QMDatePicker::chosen, ...);   // a person chose a day
#include <QDate>
#include <QLocale>
#include <QWidget>

class QAbstractButton;

namespace qm {

class QMDayGrid;
class QMLabel;

class QMDatePicker : public QWidget
{
    Q_OBJECT
public:
    explicit QMDatePicker(QDate today, QWidget* parent = nullptr);

    QDate today() const { return _today; }
    // Either bound may be invalid (open on that side).
    void setBounds(QDate first, QDate last);
    QDate first() const { return _first; }
    QDate last() const { return _last; }
    bool allows(QDate day) const;
    void setLocale(const QLocale& locale);
    Qt::DayOfWeek firstDayOfWeek() const { return _locale.firstDayOfWeek(); }

    // The chosen day (invalid: none). A day outside the bounds is refused (returns false).
    bool setSelected(QDate day);
    QDate selected() const { return _selected; }
    // The day the keyboard is on, and the month shown.
    QDate focusedDay() const { return _focused; }
    QDate shownMonth() const { return _month; }
    void showMonth(QDate anyDayOfIt);
    // The grid and where a day sits in it (empty when not shown), for tests.
    QWidget* grid() const;
    QRect dayRect(QDate day) const;
    QAbstractButton* previousButton() const { return _previous; }
    QAbstractButton* nextButton() const { return _next; }

Q_SIGNALS:
    void chosen(QDate day);

private:
    friend class QMDayGrid;
    void moveFocus(QDate to);
    void chooseFocused();
    void refresh();
    QDate firstShown() const; // the first day of the grid's first row
    QDate clampToBounds(QDate day) const;

    QDate _today;
    QDate _first;
    QDate _last;
    QDate _selected;
    QDate _focused;
    QDate _month; // its first day
    QLocale _locale;
    QMLabel* _title;
    QAbstractButton* _previous;
    QAbstractButton* _next;
    QMDayGrid* _grid;
};

} // namespace qm
