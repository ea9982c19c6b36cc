#pragma once
// AppNavBody: wraps the body of a page that carries AppBottomNav (the pages filed under Home
// and the progress page). It shows its child unchanged, filling the wrapper.
//
//   scaffoldBody = new qm::AppNavBody(body);
#include <QWidget>

namespace qm {

class AppNavBody : public QWidget
{
    Q_OBJECT
public:
    explicit AppNavBody(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return _child; }

private:
    QWidget* _child;
};

} // namespace qm
