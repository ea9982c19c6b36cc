#pragma once
// The four My Space pages: CoursesView ("/home/my-space"), ModulesView, SubtopicsView and
// KnowledgePointsView. Each lists its level's rows as cards with their resource counts, an add
// button, a menu per row and a tap that goes one level down (a knowledge point opens its
// resources). New rows and new names are asked for in the item form.
//
// Keys: "hierarchy-<level>" (the page; level is courses, modules, subtopics, knowledge-points),
// "hierarchy-loading", "hierarchy-error" with "hierarchy-retry", "hierarchy-empty" with
// "hierarchy-empty-add", "hierarchy-list", "hierarchy-add", "hierarchy-action" (the app bar's own
// action), and per row "item-<id>", "item-count-<id>", "item-menu-<id>" (its QMenu
// "item-menu-<id>-menu" holds the entries by their labels).
#include "app/features/my_space/controllers/hierarchy_controllers.h"

#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;

class HierarchyLevelView : public QWidget
{
    Q_OBJECT
public:
    HierarchyLevelView(std::shared_ptr<HierarchyLevelController> controller, const RouteContext& route,
                       QWidget* parent = nullptr);

    // The level's word in the form and its buttons ("course", "knowledge point").
    static QString nounOf(HierarchyLevel level);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAddButton();
    void startCreate();
    void startEdit(const HierarchyItem& item);
    void startGenerate(const HierarchyItem& item);
    QWidget* row(const HierarchyItem& item);

    std::shared_ptr<HierarchyLevelController> _controller;
    QWidget* _body = nullptr;
    QWidget* _add = nullptr;
    QWidget* _anchor = nullptr;
};

class CoursesView : public HierarchyLevelView
{
    Q_OBJECT
public:
    explicit CoursesView(const RouteContext& route, QWidget* parent = nullptr);
};

class ModulesView : public HierarchyLevelView
{
    Q_OBJECT
public:
    explicit ModulesView(const RouteContext& route, QWidget* parent = nullptr);
};

class SubtopicsView : public HierarchyLevelView
{
    Q_OBJECT
public:
    explicit SubtopicsView(const RouteContext& route, QWidget* parent = nullptr);
};

class KnowledgePointsView : public HierarchyLevelView
{
    Q_OBJECT
public:
    explicit KnowledgePointsView(const RouteContext& route, QWidget* parent = nullptr);
};

} // namespace qm
