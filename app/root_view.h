#pragma once
#include <QString>
#include <QWidget>

namespace qm {

class Navigator;

// The root of everything the application draws: the navigator (page stack and overlays)
// installed as the process-wide one, started at the initial route.
class RootView : public QWidget
{
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
    ~RootView() override;

    Navigator* navigator() const { return _navigator; }
    void openRoute(const QString& path);

private:
    Navigator* _navigator = nullptr;
};

} // namespace qm
