#pragma once
// VettingQuitGuard: holds the main window's close while vetting decisions are held or on their
// way, sends them (waiting at most 10 s), tells in a dialog how many could not go, then lets the
// window close.
//
//   qm::VettingQuitGuard::install(window, registry.find<qm::VettingDecisionSender>());
//
// Installed after the navigator's own close question, so it asks first; the window then closes
// through the navigator's leave checks as usual. UI thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace qm {

class VettingDecisionSender;

class VettingQuitGuard : public QObject
{
    Q_OBJECT
public:
    static VettingQuitGuard* install(QWidget* window, std::shared_ptr<VettingDecisionSender> sender);

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool busy() const { return _busy; }

private:
    VettingQuitGuard(QWidget* window, std::shared_ptr<VettingDecisionSender> sender);
    void sendThenClose();

    QPointer<QWidget> _window;
    std::weak_ptr<VettingDecisionSender> _sender;
    bool _busy = false;
    bool _pass = false;
};

} // namespace qm
