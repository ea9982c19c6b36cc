#pragma once
// A row of joined segments, exactly one of them chosen: a short choice that is always visible
// ("Whole subject | Topics", "Any | Easy | Medium | Hard").
//
//   auto* mode = new qm::QMSegmented({{u"WHOLE"_s, u"Whole subject"_s}, {u"TOPICS"_s, u"Topics"_s}},
//                                    u"custom-mode"_s);
//   mode->onChosen = [weak](const QString& value) { if (auto c = weak.lock()) c->setMode(value); };
//   qm::bindProperty(mode, &qm::QMSegmented::setCurrent, c->mode);
//
// The one control for choosing between a few views of a page (Day | Week, Reports | People,
// Open | Settled) as well as a short choice in a form: the chosen segment always looks the same
// (filled, semi-bold, with a tick). A segment can carry a count (`setCount`), drawn as a small
// pill after its label and spoken as "Label, 3", and an icon (`setIcon`). Tabs with an underline (QMTabStrip) are left to
// the manage fold; chips (QMChipSet) are for filters.
//
// Each segment is a checkable button named `key` + "-" + its value; the row is named `key` and
// its accessible name is set with setAccessibleName. Tab reaches the chosen segment; Left and
// Right (Home, End) move the choice as in a radio group; a click or Space chooses. A choice
// shows at once and is told through onChosen; setCurrent (from a binding) wins.
#include "widgets/qm_icon.h"

#include <QAbstractButton>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class QMSegmented : public QWidget
{
    Q_OBJECT
public:
    using Options = std::vector<std::pair<QString, QString>>; // value, label
    QMSegmented(Options options, const QString& key, QWidget* parent = nullptr);

    void setCurrent(const QString& value);
    // Chooses the next (1) or previous (-1) enabled segment, as a person would (for a page's
    // Ctrl+Tab between its views).
    void step(int direction);
    // Ctrl+Page Down / Ctrl+Page Up choose the next and previous view while the focus is
    // anywhere inside `scope` (a page that switches its views with this control).
    void setSwitchKeysOn(QWidget* scope);
    // The count shown after a segment's label (none: no count).
    void setCount(const QString& value, std::optional<qint64> count);
    // An icon before a segment's label while it is not chosen (the chosen one shows its tick there).
    void setIcon(const QString& value, QMIconKind icon);
    QMIconKind iconOf(const QString& value) const;
    QString current() const { return _current; }
    QAbstractButton* segment(const QString& value) const;
    const Options& options() const { return _options; }
    // Runs with the value of a segment a person chose.
    std::function<void(const QString&)> onChosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int index, bool byKeyboard);
    void refreshFocusStops();
    std::vector<QAbstractButton*> _segments;
    Options _options;
    QString _current;
};

// Ctrl+Page Down / Ctrl+Page Up run `step` with 1 and -1 while the focus is anywhere inside
// `scope`, for as long as `context` lives: the keys of every control that switches a page's views.
void installViewSwitchKeys(QWidget* scope, QObject* context, std::function<void(int)> step);

// A full-width row holding `segmented` at its start, inside `margins`: what an app bar's bottom
// or a page's column takes when the control chooses the page's views.
QWidget* segmentedRow(QMSegmented* segmented, const QMargins& margins);

} // namespace qm
