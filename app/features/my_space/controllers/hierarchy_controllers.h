#pragma once
// The four levels of My Space: a user's own courses, a course's modules, a module's subtopics
// and a subtopic's knowledge points. One controller shape serves them all
// (HierarchyLevelController); CoursesController, ModulesController, SubtopicsController and
// KnowledgePointsController name the level and add what only that level does.
//
//   auto c = std::make_shared<qm::ModulesController>(deps, {.courseId = id, .groupSpaceId = g});
//   c->load();                                   // the saved rows first, then the fresh ones
//   c->createItem({.title = u"Forces"_s});       // appended once the server made it
//   bindText(count, [c, id] { return qm::HierarchyLevelController::countLine(c->counts(), ...); });
//
// Rows come from one page of up to 100. The lower levels list through the route's group space
// (as the consuming space) but count resources in the user's current space. Counts arrive one
// node at a time and a count asked by an older load never lands over a newer load's.
//
// One change at a time: while a create, rename or archive runs `busy` holds, the pages disable
// their menus and add button, and a second change is refused with a message rather than
// dropped. A create or rename reports back to its form (`formError`, `formSaved`) so the form
// stays open with its text until the server took it, and shows a refusal under its fields; a
// failed change also shows an error notice when no form shows it (an archive, or a form closed
// while its change was on the way), as the page shows nothing over its rows. A course created before the space is known
// waits for the space. UI thread only.
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class Navigator;
class QuestionBankService;
class ResourceService;
class ServiceRegistry;
class SpaceService;
namespace api {
struct CourseDetail;
struct ModuleDetail;
struct SubtopicDetail;
struct KnowledgePointDetail;
} // namespace api

enum class HierarchyLevel { courses, modules, subtopics, knowledgePoints };

// One row of a level, whatever the level.
struct HierarchyItem
{
    QString id;    // "" when the server gave none
    QString title{}; // "" when none
    std::optional<QString> description{};
    std::optional<QString> code{};
    std::optional<qint64> questionCount{};
    bool library = false; // courses only

    static HierarchyItem of(const qm::api::CourseDetail& course);
    static HierarchyItem of(const qm::api::ModuleDetail& module);
    static HierarchyItem of(const qm::api::SubtopicDetail& subtopic);
    static HierarchyItem of(const qm::api::KnowledgePointDetail& point);
    bool operator==(const HierarchyItem&) const = default;
};

// What the item form gives: the trimmed title (never empty) and the trimmed description, none
// when blank or not asked.
struct HierarchyItemFormResult
{
    QString title;
    std::optional<QString> description{};
    bool operator==(const HierarchyItemFormResult&) const = default;
};

// A subtopic as the generate sheet offers it for spreading questions.
struct TopicSubtopic
{
    QString id;
    QString title; // "" when none
    bool operator==(const TopicSubtopic&) const = default;
};

// What the generate sheet hands back.
struct GenerateTopicQuestionsInput
{
    std::vector<QString> questionTypes;                     // "MCQ", "SHORT_ANSWER", "THEORY"; at least one
    qint64 count = 20;                                      // 1 to 50
    std::optional<QString> difficulty;                      // "EASY", "MEDIUM", "HARD"; none: mixed
    std::vector<std::pair<QString, qint64>> subtopicShares; // in the order they were set
    bool diagramBased = false;
    bool avoidExistingQuestions = true;
    bool operator==(const GenerateTopicQuestionsInput&) const = default;
};

// One load of a level: its rows and the space that its resources are counted in (for courses,
// the space whose courses they are).
struct HierarchyRows
{
    std::vector<HierarchyItem> rows;
    QString countSpaceId;
    bool operator==(const HierarchyRows&) const = default;
};

class HierarchyLevelController : public Controller
{
    Q_OBJECT
public:
    struct RouteIds
    {
        QString courseId;
        QString moduleId;
        QString subtopicId;
        std::optional<QString> groupSpaceId;
    };

    struct Deps
    {
        std::shared_ptr<ContentHierarchyService> content;
        std::shared_ptr<ResourceService> resources;
        std::shared_ptr<SpaceService> spaces;
        std::shared_ptr<QuestionBankService> questionBank; // modules only; may be none
        Navigator* navigator = nullptr;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    HierarchyLevelController(HierarchyLevel level, Deps deps, RouteIds ids);

    const HierarchyLevel level;
    const RouteIds ids;

    // The message of the last failed change (made before what is computed from it).
    Rx<std::optional<QString>> actionError;
    SavedFirst<HierarchyRows> feed;
    // The rows shown: the last load's, changed row by row by the actions; empty after a refusal.
    Computed<std::vector<HierarchyItem>> items;
    Computed<bool> loading;
    // The message of the last failed load, else of the last failed change; the pages show it only
    // while there are no rows. The next load clears it.
    Computed<std::optional<QString>> error;
    Rx<QHash<QString, qint64>> counts;
    Rx<bool> busy{false};
    // The form of the change under way: its failure, and a count that grows at each change the
    // server took.
    Rx<std::optional<QString>> formError;
    Rx<int> formSaved{0};
    // An item form is open: it shows a refused change itself, so no notice repeats it.
    bool formOpen = false;
    // Modules: the course is a library course (offers "Generate questions").
    Rx<bool> libraryCourse{false};

    // The node type of the level's rows: "COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT".
    static QString nodeTypeOf(HierarchyLevel level);
    // "Resources: 3 · 12 questions", "Resources: …" while the count is unknown.
    static QString countLine(const QHash<QString, qint64>& counts, const HierarchyItem& item);
    // "Generating 5 question(s). They appear here when the build finishes." or the approval text.
    static QString generationNotice(bool awaitingApproval, qint64 count);

    void onInit() override;
    void onClose() override;
    // A load when the rows are older than 30 s and none runs (also at every resume).
    void onShown();
    void load();
    [[nodiscard]] Job<> loadJob();

    // The id of the space whose courses were last fetched (courses only).
    std::optional<QString> spaceId() const { return _spaceId; }

    void createItem(HierarchyItemFormResult form) { launch(createJob(std::move(form))); }
    void renameItem(QString id, HierarchyItemFormResult form)
    {
        launch(renameJob(std::move(id), std::move(form)));
    }
    void archiveItem(QString id) { launch(archiveJob(std::move(id))); }
    [[nodiscard]] Job<> createJob(HierarchyItemFormResult form);
    [[nodiscard]] Job<> renameJob(QString id, HierarchyItemFormResult form);
    [[nodiscard]] Job<> archiveJob(QString id);

    // The level below (a knowledge point opens its resources).
    void openItem(const HierarchyItem& item) const;
    void openResources(const QString& id, const QString& title) const;
    void openTestCreate() const;

    // Modules only.
    [[nodiscard]] QCoro::Task<std::vector<TopicSubtopic>> subtopicsOf(QString moduleId) const;
    void generateTopicQuestions(QString moduleId, GenerateTopicQuestionsInput input)
    {
        launch(generateJob(std::move(moduleId), std::move(input)));
    }
    [[nodiscard]] Job<> generateJob(QString moduleId, GenerateTopicQuestionsInput input);
    void openStudyPlanWizard() { launch(studyPlanJob()); }
    [[nodiscard]] Job<> studyPlanJob();

private:
    QCoro::Task<HierarchyItem> sendCreate(HierarchyItemFormResult form);
    QCoro::Task<HierarchyItem> sendRename(QString id, HierarchyItemFormResult form);
    QCoro::Task<> sendArchive(QString id);
    void setRows(std::vector<HierarchyItem> rows);
    void startCounts(std::vector<HierarchyItem> rows, QString spaceId);
    [[nodiscard]] Job<> countOne(quint64 generation, QString id, QString nodeType, QString spaceId);
    [[nodiscard]] Job<> courseKindJob(quint64 generation);
    bool refuseWhileBusy();
    void failChange(std::exception_ptr failure);

    Deps _deps;
    std::optional<QString> _spaceId;
    quint64 _countGeneration = 0;
    quint64 _kindGeneration = 0;
    Disposer _resumes;
};

class CoursesController : public HierarchyLevelController
{
    Q_OBJECT
public:
    CoursesController(Deps deps) : HierarchyLevelController(HierarchyLevel::courses, std::move(deps), {}) {}
};

class ModulesController : public HierarchyLevelController
{
    Q_OBJECT
public:
    ModulesController(Deps deps, RouteIds ids)
        : HierarchyLevelController(HierarchyLevel::modules, std::move(deps), std::move(ids))
    {}
};

class SubtopicsController : public HierarchyLevelController
{
    Q_OBJECT
public:
    SubtopicsController(Deps deps, RouteIds ids)
        : HierarchyLevelController(HierarchyLevel::subtopics, std::move(deps), std::move(ids))
    {}
};

class KnowledgePointsController : public HierarchyLevelController
{
    Q_OBJECT
public:
    KnowledgePointsController(Deps deps, RouteIds ids)
        : HierarchyLevelController(HierarchyLevel::knowledgePoints, std::move(deps), std::move(ids))
    {}
};

} // namespace qm
