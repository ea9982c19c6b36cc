#include "app/core/shared_ui/node_attachment_picker.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/page_frame.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_spinner.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

const QString kPickerTag = QStringLiteral("node_attachment_picker");
constexpr int kPickerWidth = 320; // the sheet fits a narrow window

template <class T>
std::optional<T> pickerById(const std::vector<T>& items, const QString& id)
{
    for (const T& item : items)
        if (item.id == id) return item;
    return std::nullopt;
}

} // namespace

NodeAttachmentPickerController::NodeAttachmentPickerController(Deps deps, QString space,
                                                               std::optional<QString> group)
    : spaceId(std::move(space)),
      groupId(std::move(group)),
      currentSelection([this]() -> std::optional<NodeAttachmentSelection> {
          auto text = [](const std::optional<QString>& t) { return t.value_or(QString()); };
          if (const auto& p = knowledgePoint())
              return NodeAttachmentSelection{QStringLiteral("KNOWLEDGE_POINT"), text(p->id), QStringLiteral("Knowledge Point: ") + text(p->title)};
          if (const auto& s = subtopic())
              return NodeAttachmentSelection{QStringLiteral("SUBTOPIC"), text(s->id),
                                                            QStringLiteral("Subtopic: ") + text(s->title)};
          if (const auto& m = module())
              return NodeAttachmentSelection{QStringLiteral("MODULE"), text(m->id),
                                                            QStringLiteral("Module: ") + text(m->title)};
          if (const auto& c = course())
              return NodeAttachmentSelection{QStringLiteral("COURSE"), text(c->id),
                                                            QStringLiteral("Course: ") + text(c->title)};
          return std::nullopt;
      }),
      _deps(std::move(deps))
{}

std::optional<QString>
NodeAttachmentPickerController::consumingSpaceIdFor(const qm::api::CourseDetail& c) const
{
    if (c.spaceId && *c.spaceId != spaceId) return spaceId;
    return std::nullopt;
}

void NodeAttachmentPickerController::onInit() { launch(loadCourses()); }

Job<std::optional<QString>> NodeAttachmentPickerController::groupCourseId()
{
    if (!groupId || !_deps.groups) co_return std::nullopt;
    try {
        auto reading = _deps.groups->getGroup(*groupId);
        const qm::api::GroupDetail group = co_await std::move(reading);
        if (group.spaceId == spaceId) co_return group.courseId;
    } catch (...) {
        // No group, or not ours: nothing is chosen in advance.
    }
    co_return std::nullopt;
}

Job<> NodeAttachmentPickerController::loadCourses()
{
    loading.set(true); // an earlier failure stays on screen until this read ends
    std::optional<qm::api::CourseDetail> advance;
    bool read = false;
    std::vector<qm::api::CourseDetail> list;
    try {
        auto reading = _deps.hierarchy->listCourses(spaceId);
        DecodedPage<qm::api::CourseDetail> page = co_await std::move(reading);
        list = std::move(page.items);
        read = true;
    } catch (...) {
        error.set(kCoursesFailed);
    }
    if (read) {
        const std::optional<QString> wanted = co_await groupCourseId();
        if (wanted) {
            advance = pickerById(list, *wanted);
            if (!advance) {
                try {
                    auto asking = _deps.hierarchy->getCourse(*wanted, {.consumingSpaceId = spaceId});
                    qm::api::CourseDetail found = co_await std::move(asking);
                    list.push_back(found);
                    advance = found;
                } catch (...) {
                    // The group's course cannot be read: no choice in advance.
                }
            }
        }
        courses.set(std::move(list));
        course.set(std::nullopt);
        error.set(std::nullopt);
    }
    loading.set(false);
    if (advance) co_await selectCourse(advance);
}

Job<> NodeAttachmentPickerController::selectCourse(std::optional<qm::api::CourseDetail> chosen)
{
    const quint64 choice = ++_courseChoice;
    ++_moduleChoice;
    ++_subtopicChoice;
    course.set(chosen);
    module.set(std::nullopt);
    subtopic.set(std::nullopt);
    knowledgePoint.set(std::nullopt);
    modules.set({});
    subtopics.set({});
    knowledgePoints.set({});
    loadingSubtopics.set(false);
    loadingKnowledgePoints.set(false);
    if (!chosen || !chosen->id) {
        loadingModules.set(false);
        co_return;
    }
    loadingModules.set(true);
    std::vector<qm::api::ModuleDetail> items;
    try {
        auto reading =
            _deps.hierarchy->listModules(*chosen->id, {.consumingSpaceId = consumingSpaceIdFor(*chosen)});
        DecodedPage<qm::api::ModuleDetail> page = co_await std::move(reading);
        items = std::move(page.items);
    } catch (...) {
        // The level stays empty; nothing is shown.
    }
    if (choice != _courseChoice) co_return; // another course was chosen meanwhile
    modules.set(std::move(items));
    loadingModules.set(false);
}

Job<> NodeAttachmentPickerController::selectModule(std::optional<qm::api::ModuleDetail> chosen)
{
    const quint64 choice = ++_moduleChoice;
    ++_subtopicChoice;
    module.set(chosen);
    subtopic.set(std::nullopt);
    knowledgePoint.set(std::nullopt);
    subtopics.set({});
    knowledgePoints.set({});
    loadingKnowledgePoints.set(false);
    const std::optional<qm::api::CourseDetail> owner = course.peek();
    if (!chosen || !chosen->id || !owner) {
        loadingSubtopics.set(false);
        co_return;
    }
    loadingSubtopics.set(true);
    std::vector<qm::api::SubtopicDetail> items;
    try {
        auto reading =
            _deps.hierarchy->listSubtopics(*chosen->id, {.consumingSpaceId = consumingSpaceIdFor(*owner)});
        DecodedPage<qm::api::SubtopicDetail> page = co_await std::move(reading);
        items = std::move(page.items);
    } catch (...) {}
    if (choice != _moduleChoice) co_return;
    subtopics.set(std::move(items));
    loadingSubtopics.set(false);
}

Job<> NodeAttachmentPickerController::selectSubtopic(std::optional<qm::api::SubtopicDetail> chosen)
{
    const quint64 choice = ++_subtopicChoice;
    subtopic.set(chosen);
    knowledgePoint.set(std::nullopt);
    knowledgePoints.set({});
    const std::optional<qm::api::CourseDetail> owner = course.peek();
    if (!chosen || !chosen->id || !owner) {
        loadingKnowledgePoints.set(false);
        co_return;
    }
    loadingKnowledgePoints.set(true);
    std::vector<qm::api::KnowledgePointDetail> items;
    try {
        auto reading = _deps.hierarchy->listKnowledgePoints(
            *chosen->id, {.consumingSpaceId = consumingSpaceIdFor(*owner)});
        DecodedPage<qm::api::KnowledgePointDetail> page = co_await std::move(reading);
        items = std::move(page.items);
    } catch (...) {}
    if (choice != _subtopicChoice) co_return;
    knowledgePoints.set(std::move(items));
    loadingKnowledgePoints.set(false);
}

void NodeAttachmentPickerController::selectKnowledgePoint(std::optional<qm::api::KnowledgePointDetail> chosen)
{
    knowledgePoint.set(std::move(chosen));
}

namespace {

// One level: its label, a drop-down of the items' titles and a spinner while its list is read.
template <class T>
QWidget* pickerLevel(const QString& key, const QString& label, Observable<std::vector<T>>& items,
                     Observable<std::optional<T>>& value, Observable<bool>* loading,
                     std::function<void(std::optional<T>)> changed)
{
    auto* box = new QWidget;
    box->setObjectName(key + QStringLiteral("-level"));
    auto* dropdown = new QMDropdown(label);
    dropdown->setObjectName(key);
    dropdown->setPlaceholderText(label);
    auto* spinner = new QMSpinner;
    spinner->setObjectName(key + QStringLiteral("-spinner"));
    spinner->setFixedSize(20, 20);
    auto* caption = spacesText(label, spacesStyle::labelSmall());
    layout::Column{caption, layout::Row{layout::Grow{dropdown, 1}, spinner}.spacing(Space::s).widget()}
        .spacing(Space::xxs)
        .margins(Space::none)
        .attachTo(box);
    autorun(dropdown, [&items, &value, dropdown] {
        const std::vector<T> list = items();
        const std::optional<T> current = value();
        untracked([&] {
            QMDropdown::Options options;
            for (const T& item : list)
                if (item.id) options.push_back({*item.id, item.title.value_or(QString())});
            const QSignalBlocker quiet(dropdown);
            dropdown->setOptions(options);
            if (current && current->id)
                dropdown->setCurrent(*current->id);
            else
                dropdown->setCurrentIndex(-1);
        });
    });
    dropdown->onChosen = [&items, changed](const QString& id) { changed(pickerById(items.peek(), id)); };
    if (loading) {
        bindVisible(spinner, [loading] { return loading->value(); });
        bindEnabled(dropdown, [loading] { return !loading->value(); });
    } else {
        spinner->hide();
    }
    return box;
}

QWidget* pickerSheet(std::shared_ptr<NodeAttachmentPickerController> shared,
                     OverlayResult<NodeAttachmentSelection> done)
{
    NodeAttachmentPickerController* c = shared.get();
    std::weak_ptr<NodeAttachmentPickerController> weak = shared;
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("node-attachment-picker"));
    sheet->setMinimumWidth(kPickerWidth);
    auto* heading = spacesText(QStringLiteral("Attach resource to\u2026"), spacesStyle::titleLarge());
    auto* hint = spacesText(QStringLiteral("Pick a course, then optionally narrow it down further."),
                                           spacesStyle::bodySmallSecondary());

    auto* body = new QStackedWidget;
    auto* errorState = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                            if (auto held = weak.lock()) held->launch(held->loadCourses());
                                        });
    errorState->setObjectName(QStringLiteral("picker-error"));
    if (errorState->actionButton()) errorState->actionButton()->setObjectName(QStringLiteral("picker-retry"));
    bindText(errorState->messageLabel(), [c] { return c->error().value_or(QString()); });
    body->addWidget(errorState);
    QWidget* loading = pageSpinner(32);
    loading->setObjectName(QStringLiteral("picker-loading"));
    body->addWidget(loading);
    auto* levels = new QWidget;
    auto* courseLevel = pickerLevel<qm::api::CourseDetail>(QStringLiteral("picker-course"), QStringLiteral("Course"), c->courses, c->course, nullptr,
                                         [weak](std::optional<qm::api::CourseDetail> chosen) {
                                             if (auto held = weak.lock())
                                                 held->launch(held->selectCourse(std::move(chosen)));
                                         });
    auto* moduleLevel = pickerLevel<qm::api::ModuleDetail>(QStringLiteral("picker-module"), QStringLiteral("Module (optional)"), c->modules, c->module, &c->loadingModules,
                                         [weak](std::optional<qm::api::ModuleDetail> chosen) {
                                             if (auto held = weak.lock())
                                                 held->launch(held->selectModule(std::move(chosen)));
                                         });
    auto* subtopicLevel = pickerLevel<qm::api::SubtopicDetail>(
        QStringLiteral("picker-subtopic"),
                       QStringLiteral("Subtopic (optional)"), c->subtopics, c->subtopic, &c->loadingSubtopics,
                                      [weak](std::optional<qm::api::SubtopicDetail> chosen) {
                                          if (auto held = weak.lock())
                                              held->launch(held->selectSubtopic(std::move(chosen)));
                                      });
    auto* pointLevel = pickerLevel<qm::api::KnowledgePointDetail>(QStringLiteral("picker-point"), QStringLiteral("Knowledge Point (optional)"), c->knowledgePoints, c->knowledgePoint,
                                        &c->loadingKnowledgePoints,
                                        [weak](std::optional<qm::api::KnowledgePointDetail> chosen) {
                                            if (auto held = weak.lock())
                                                held->selectKnowledgePoint(std::move(chosen));
                                        });
    bindVisible(moduleLevel, [c] { return c->course().has_value(); });
    bindVisible(subtopicLevel, [c] { return c->module().has_value(); });
    bindVisible(pointLevel, [c] { return c->subtopic().has_value(); });
    layout::Column{courseLevel, moduleLevel, subtopicLevel, pointLevel, layout::Stretch{1}}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(levels);
    body->addWidget(levels);
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->error()) return 0;
        if (c->loading()) return 1;
        return 2;
    });
    auto* use = new QMButton(QStringLiteral("Use this location"), [c, done] {
        if (const auto picked = c->currentSelection.peek()) done.finish(*picked);
    });
    use->setObjectName(QStringLiteral("picker-use"));
    use->setFullWidth(true);
    bindEnabled(use, [c] { return c->currentSelection().has_value() && !c->error(); });
    layout::Column{heading, hint, body, use}.spacing(Space::m).margins(Space::none).attachTo(sheet);
    return new QMSheetBody(sheet, true);
}

} // namespace

QCoro::Task<std::optional<NodeAttachmentSelection>>
showNodeAttachmentPicker(ServiceRegistry* registry, QString spaceId, std::optional<QString> groupId)
{
    ServiceRegistry& services = registry ? *registry : ServiceRegistry::instance();
    NodeAttachmentPickerController::Deps deps;
    deps.hierarchy = services.find<ContentHierarchyService>();
    if (services.isRegistered<GroupsService>()) deps.groups = services.find<GroupsService>();
    auto controller = services.put(std::make_shared<NodeAttachmentPickerController>(
                                       std::move(deps), std::move(spaceId), std::move(groupId)),
                                   kPickerTag);
    std::optional<NodeAttachmentSelection> picked;
    if (OverlayLayer* layer = OverlayLayer::current()) {
        auto shown = layer->showBottomSheet<NodeAttachmentSelection>(
            [controller](OverlayResult<NodeAttachmentSelection> done) -> QWidget* {
                return pickerSheet(controller, done);
            });
        picked = co_await std::move(shown);
    }
    services.remove<NodeAttachmentPickerController>(kPickerTag, true);
    co_return picked;
}

} // namespace qm
