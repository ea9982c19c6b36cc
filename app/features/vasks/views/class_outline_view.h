#pragma once
// ClassOutlineView: the outline page of a class's course: the course label, "Topics chosen for
// your class" when curated, then each section with its topics as a tree (a topic with subtopics
// opens and closes), or "No outline yet for this course."; "Send the outline you teach from" at
// the bottom for a viewer who may send one.
#include <QWidget>

#include <memory>

namespace qm {

class ClassOutlineController;
struct RouteContext;

class ClassOutlineView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassOutlineView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ClassOutlineView(std::shared_ptr<ClassOutlineController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassOutlineController> _controller;
};

} // namespace qm
