#include "platform/state/controller.h"

namespace qm {

Controller::Controller(QObject* parent) : QObject(parent) {}

Controller::~Controller()
{
    _jobs.close();
    _lifetime.end();
}

void Controller::markReady()
{
    if (_ready || _closed) return;
    _ready = true;
    onReady();
}

void Controller::runCloseHook()
{
    if (_closed) return;
    _closed = true;
    _jobs.close();
    onClose();
    _lifetime.end();
    Q_EMIT closed();
}

} // namespace qm
