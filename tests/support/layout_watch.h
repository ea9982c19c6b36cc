#pragma once
// LayoutWatch: whether the application laid anything out since it was last asked.
//
// A widget whose size changes (a figure that loaded, rows just built) asks its parent to lay out
// again with a posted layout request; each layout that changes asks its own parent the same way,
// so a change climbs one level per pass over the posted events. An idle machine runs those passes
// back to back within one turn of the event loop; a loaded one may run one pass a turn, and a
// page whose spinner went can then look settled for a few turns while a figure deep in a card
// still has the height of its placeholder. A turn in which a layout ran is not quiet.
//
//   qm::test::LayoutWatch layouts;                 // watches the application from now on
//   ...
//   if (layouts.laidOutSinceAsked()) turns = 0;   // once a turn
#include <QObject>

namespace qm::test {

class LayoutWatch : public QObject
{
public:
    LayoutWatch();
    ~LayoutWatch() override;
    LayoutWatch(const LayoutWatch&) = delete;
    LayoutWatch& operator=(const LayoutWatch&) = delete;

    // True when a layout request reached a widget since the last call (or since the watch began).
    bool laidOutSinceAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _laidOut = false;
};

} // namespace qm::test
