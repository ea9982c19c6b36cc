#pragma once
// MyClassView: the class page ("/home/my-class/:classId"): the header, the members or waiting
// card, courses, the friends' invite card, join requests, class settings, the coordinator card,
// "Ask before people join", the invite section and the leave and delete buttons, each shown only
// as the server allows; the delete, step-down, remove, appoint and leave dialogs.
#include <QWidget>

#include <memory>

namespace qm {

class MyClassController;
struct RouteContext;

class MyClassView : public QWidget
{
    Q_OBJECT
public:
    explicit MyClassView(const RouteContext& route, QWidget* parent = nullptr);
    explicit MyClassView(std::shared_ptr<MyClassController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<MyClassController> _controller;
};

} // namespace qm
