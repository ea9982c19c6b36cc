#pragma once
#include <QString>
#include <QWidget>

namespace qm {

class AppLockGate;
class Navigator;

// The root of everything the application draws: the app-wide text scale around the app-lock
// gate around the page frame (the rail on wide windows, the banners and indicators) around the
// navigator (page stack and overlays), installed as the process-wide one and started at
// "/splash". The frame learns the route on top after every change of the stack.
class RootView : public QWidget
{
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
    ~RootView() override;

    Navigator* navigator() const { return _navigator; }
    AppLockGate* lockGate() const { return _gate; }
    void openRoute(const QString& path);

private:
    Navigator* _navigator = nullptr;
    AppLockGate* _gate = nullptr;
};

} // namespace qm
