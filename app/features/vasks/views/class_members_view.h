#pragma once
// ClassMembersView: the people of a class ("/home/class/:spaceId/members"): the real-names note,
// the tutors, the students, "Show more", and per row the "More" menu with "Report name" and
// "Remove from class" as the server allows. A coordinator's label follows the name on a window
// at least 800 wide and has its own line below that.
#include "platform/state/rx.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassMembersController;
struct RouteContext;

class ClassMembersView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int wideWindow = 800;

    explicit ClassMembersView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ClassMembersView(std::shared_ptr<ClassMembersController> controller, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followWindowWidth();
    std::shared_ptr<ClassMembersController> _controller;
    Rx<bool> _wide{true};
};

} // namespace qm
