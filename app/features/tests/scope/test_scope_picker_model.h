#pragma once
// TestScopePickerModel: the state of the test scope picker while its sheet is open: the spaces
// to pick from, the lists of each content level and the choice at each level, resource mode,
// and the selection that "Use this scope" answers with.
//
//   qm::TestScopePickerModel model(qm::TestScopeSources::fromRegistry(registry),
//                                  {.spaceId = mySpaceId, .startIn = groupSpace});
//   model.start();                         // the user's groups, then the active space's courses
//   model.selectCourse(course);            // clears the levels below, lists the course's modules
//   std::optional<qm::TestScopeSelection> picked = model.answer();
//
// Every level applies an answer only while it still belongs to the current choice: each level
// counts its loads, and a choice, a clearing or a newer load of that level (or of a level above
// it) moves the count on, so a late answer never replaces the list of a newer choice (nor
// clears the loading mark of a newer load). Only the course list reports a failure ("Could not
// load courses." with "Retry"); a failed space, module, subtopic, knowledge-point or resource
// load leaves that list as it was (empty after a new choice) and clears its loading mark.
//
// The loads are jobs of the model: when the model goes (the sheet closed), nothing of a load
// runs after its co_await. A source that is missing (no service registered) fails like a
// failed load. UI thread only.
#include "app/core/http/page_decoding.h"
#include "app/features/tests/scope/test_scope_picker.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/course_detail.h"
#include "quillmere_api_client/model/group_summary.h"
#include "quillmere_api_client/model/knowledge_point_detail.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/resource_detail.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

// Where the picker reads the user's groups and the content of a space.
struct TestScopeSources
{
    std::function<QCoro::Task<std::vector<qm::api::GroupSummary>>()> listMyGroups;
    std::function<QCoro::Task<std::vector<qm::api::CourseDetail>>(QString spaceId)> listCourses;
    std::function<QCoro::Task<qm::api::CourseDetail>(QString courseId, std::optional<QString> consuming)>
        getCourse;
    std::function<QCoro::Task<std::vector<qm::api::ModuleDetail>>(QString courseId,
                                                                  std::optional<QString> consuming)>
        listModules;
    std::function<QCoro::Task<std::vector<qm::api::SubtopicDetail>>(QString moduleId,
                                                                    std::optional<QString> consuming)>
        listSubtopics;
    std::function<QCoro::Task<std::vector<qm::api::KnowledgePointDetail>>(QString subtopicId,
                                                                          std::optional<QString> consuming)>
        listKnowledgePoints;
    // The resources attached to one node ("COURSE", "MODULE", "SUBTOPIC" or "KNOWLEDGE_POINT") in
    // a space: the first page of up to 100.
    std::function<QCoro::Task<std::vector<qm::api::ResourceDetail>>(QString spaceId, QString nodeType,
                                                                    QString nodeId)>
        listResources;

    // GroupsService, ContentHierarchyService and the resource lister of `registry`, each only
    // when registered.
    static TestScopeSources fromRegistry(ServiceRegistry* registry);
};

// The resource lister of resource mode over the resource service of `registry`; an empty
// function (resource mode then lists nothing, like a failed load) while none is registered.
std::function<QCoro::Task<std::vector<qm::api::ResourceDetail>>(QString, QString, QString)>
scopeResourceLister(ServiceRegistry* registry);

// One entry of the space drop-down.
struct ScopeSpaceOption
{
    QString id;
    QString name;
    bool operator==(const ScopeSpaceOption&) const = default;
};

class TestScopePickerModel
{
public:
    static inline const QString mySpaceName = QStringLiteral("My Space");
    static inline const QString thisGroupName = QStringLiteral("This group");
    static inline const QString groupName = QStringLiteral("Group");
    static inline const QString courseErrorText = QStringLiteral("Could not load courses.");

    static inline const QString courseType = QStringLiteral("COURSE");
    static inline const QString moduleType = QStringLiteral("MODULE");
    static inline const QString subtopicType = QStringLiteral("SUBTOPIC");
    static inline const QString knowledgePointType = QStringLiteral("KNOWLEDGE_POINT");
    static inline const QString resourceType = QStringLiteral("RESOURCE");

    TestScopePickerModel(TestScopeSources sources, TestScopePickerInputs inputs);
    ~TestScopePickerModel();
    TestScopePickerModel(const TestScopePickerModel&) = delete;
    TestScopePickerModel& operator=(const TestScopePickerModel&) = delete;

    // Loads the spaces, then (whether that succeeded or not) the courses.
    void start();

    Rx<bool> resourceMode{false};
    Rx<QString> activeSpaceId;
    Rx<std::vector<ScopeSpaceOption>> spaces;
    Rx<bool> loadingCourses{true};
    Rx<std::optional<QString>> courseError{std::nullopt};

    Rx<std::vector<qm::api::CourseDetail>> courses;
    Rx<std::vector<qm::api::ModuleDetail>> modules;
    Rx<std::vector<qm::api::SubtopicDetail>> subtopics;
    Rx<std::vector<qm::api::KnowledgePointDetail>> knowledgePoints;
    Rx<std::vector<qm::api::ResourceDetail>> resources;

    Rx<std::optional<qm::api::CourseDetail>> chosenCourse{std::nullopt};
    Rx<std::optional<qm::api::ModuleDetail>> chosenModule{std::nullopt};
    Rx<std::optional<qm::api::SubtopicDetail>> chosenSubtopic{std::nullopt};
    Rx<std::optional<qm::api::KnowledgePointDetail>> chosenKnowledgePoint{std::nullopt};
    Rx<std::optional<qm::api::ResourceDetail>> chosenResource{std::nullopt};

    Rx<bool> loadingModules{false};
    Rx<bool> loadingSubtopics{false};
    Rx<bool> loadingKnowledgePoints{false};
    Rx<bool> loadingResources{false};

    // The node "Use this scope" answers with (active space, type, id, label), none while
    // nothing usable is chosen (a node without an id is not usable).
    Computed<std::optional<TestScopeSelection>> currentSelection;

    // The current selection named with the active space's name (the first entry with its id).
    std::optional<TestScopeSelection> answer() const;

    // space id → the course that should be listed for it.
    const std::map<QString, QString>& preferredCourses() const { return _preferredCourses; }

    // Choices; each clears the levels below and loads the next one.
    void selectSpace(std::optional<QString> spaceId);
    void selectCourse(std::optional<qm::api::CourseDetail> course);
    void selectModule(std::optional<qm::api::ModuleDetail> module);
    void selectSubtopic(std::optional<qm::api::SubtopicDetail> subtopic);
    void selectKnowledgePoint(std::optional<qm::api::KnowledgePointDetail> point);
    void selectResource(std::optional<qm::api::ResourceDetail> resource);
    void setResourceMode(bool on);
    // "Retry" of the course error.
    void reloadCourses();

    // The space whose content a course is used in: the active space when the course belongs to
    // another space, else none.
    std::optional<QString> consumingSpaceIdFor(const qm::api::CourseDetail& course) const;

private:
    // The load counters of the levels below `level` (and the level itself) move on and their
    // loading marks go off.
    enum class Level { modules, subtopics, knowledgePoints, resources };
    void dropLoadsFrom(Level level);

    [[nodiscard]] Job<> runStart();
    [[nodiscard]] Job<> runLoadSpaces();
    [[nodiscard]] Job<> runLoadCourses();
    [[nodiscard]] Job<> runLoadModules(QString courseId, std::optional<QString> consuming);
    [[nodiscard]] Job<> runLoadSubtopics(QString moduleId, std::optional<QString> consuming);
    [[nodiscard]] Job<> runLoadKnowledgePoints(QString subtopicId, std::optional<QString> consuming);
    [[nodiscard]] Job<> runLoadResources();
    void loadResourcesForCurrentSelection();

    TestScopeSources _sources;
    TestScopePickerInputs _inputs;
    std::map<QString, QString> _preferredCourses;
    quint64 _courseLoads = 0;
    quint64 _moduleLoads = 0;
    quint64 _subtopicLoads = 0;
    quint64 _knowledgePointLoads = 0;
    quint64 _resourceLoads = 0;
    JobScope _jobs; // last: closed first, before the state its jobs write goes
};

} // namespace qm
