#pragma once
#include <QString>
#include <QWidget>

class QLabel;

namespace qm {

// The root of everything the application draws.
class RootView : public QWidget
{
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);
    void openRoute(const QString& path);

private:
    QLabel* _title = nullptr;
    QLabel* _route = nullptr;
};

} // namespace qm
