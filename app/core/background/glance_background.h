#pragma once
// GlanceBackground: the periodic background refresh of the home-screen glance. No periodic
// task is ever scheduled on the desktop, so cancel() completes at once and does nothing.
#include <QCoro/QCoroTask>

namespace qm {

class GlanceBackground
{
public:
    static QCoro::Task<> cancel();
};

} // namespace qm
