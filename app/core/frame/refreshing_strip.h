#pragma once
// RefreshingStrip: the 2-pixel progress line under a top-level page's app bar while the page
// refreshes data it already shows (the bottom part of the bar: QMAppBarOptions::bottom).
//
//   auto* strip = new qm::RefreshingStrip(controller->refreshing(), controller->loading());
//
// An indeterminate line, spoken "Refreshing", while `refreshing` is set and `loading` is not;
// otherwise an empty box of the same 2 pixels, so the bar keeps its height. Follows both flags
// for as long as the strip lives (the flags must outlive it).
#include "platform/state/rx.h"

#include <QWidget>

namespace qm {

class QMProgressBar;

class RefreshingStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 2;

    RefreshingStrip(const Observable<bool>& refreshing, const Observable<bool>& loading,
                    QWidget* parent = nullptr);

    bool showsLine() const { return _showsLine; }
    QSize sizeHint() const override;

private:
    QMProgressBar* _line;
    bool _showsLine = false;
};

} // namespace qm
