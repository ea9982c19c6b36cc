#pragma once
// LibraryAdminListController: the staff's library tree at "/home/admin/library". The taxonomy of
// disciplines is read whole and walked one place at a time with a back history; the courses
// filed directly under the open discipline (or, at the root, the courses filed nowhere) are read
// for each place; a search over every library course runs 250 ms after the last change.
//
// Course reads and searches are numbered: the answer of a read for a place (or a query) that is
// no longer the newest is dropped, failures included. Renaming, deleting and adding disciplines
// and taking a course out of a discipline are sent for every user: the server refuses a role that
// may not, and its message shows and nothing changes. `canManage` ("ADMIN" or "SUPERVISOR", or no
// session service at all) only decides which doors are drawn. One write runs at a time (`busy`).
#include "app/core/preferences/feature_switches.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/discipline_tree_node_dto.h"
#include "quillmere_api_client/model/library_course_summary_dto.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisciplineAdminService;
class LibraryAdminService;
class Navigator;

class LibraryAdminListController : public Controller
{
    Q_OBJECT
public:
    using Node = qm::api::DisciplineTreeNodeDto;
    using Course = qm::api::LibraryCourseSummaryDto;

    static constexpr qint64 coursePageSize = 100;
    static constexpr int trailLimit = 64;
    static constexpr std::chrono::milliseconds searchDelay{250};

    struct Deps
    {
        std::shared_ptr<LibraryAdminService> library;
        std::shared_ptr<DisciplineAdminService> disciplines;
        Navigator* navigator = nullptr;
        Clock* clock = nullptr; // the process clock when null
        bool canManage = false;
        FeatureSwitch libraryTutorsEnabled; // read on every ask: the doors follow them
        FeatureSwitch outlineMerge;
    };

    explicit LibraryAdminListController(Deps deps);

    const bool canManage;
    const FeatureSwitch libraryTutorsEnabled;
    const FeatureSwitch outlineMerge;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<Node>> nodes{{}};
    Rx<std::optional<QString>> currentId{std::nullopt};
    Rx<QSet<QString>> expanded{{}};
    Rx<std::vector<Course>> coursesHere{{}};
    Rx<std::vector<Course>> unfiled{{}};
    Rx<bool> unfiledTruncated{false};
    Rx<bool> loadingCourses{false};
    Rx<QString> query{QString()};
    Rx<std::vector<Course>> searchResults{{}};
    Rx<bool> searching{false};
    Rx<bool> canGoBack{false};
    Rx<bool> busy{false}; // a write is running

    void onInit() override;
    void onClose() override;

    std::optional<Node> current() const;
    bool isRoot() const { return !currentId(); }
    bool isSearchMode() const { return !query().trimmed().isEmpty(); }
    std::vector<Node> visibleChildren() const { return childrenOf(currentId()); }
    std::vector<Node> childrenOf(const std::optional<QString>& id) const;
    std::vector<Node> trail() const;

    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    void search(const QString& text);
    [[nodiscard]] Job<> openNode(std::optional<QString> id, bool recordHistory = true);
    void open(std::optional<QString> id) { launch(openNode(std::move(id))); }
    bool goBack();
    // The back action: a step back through the places visited here, else the page closes.
    void backPressed();
    void reveal(const QString& id);
    void toggleExpanded(const QString& id);

    [[nodiscard]] Job<> create(std::optional<QString> description, QString name);
    [[nodiscard]] Job<> createSubDiscipline(QString name);
    [[nodiscard]] Job<> rename(QString disciplineId, QString name);
    [[nodiscard]] Job<> deleteDiscipline(QString disciplineId);
    [[nodiscard]] Job<> detach(Course course);

    void openCapture(const Course& course) const;
    void openQuestions(const Course& course) const;
    void openCurators(const Course& course) const;
    void openTutors(const Course& course) const;
    void openPromotions(const Course& course) const;
    void openExplanations(const Course& course) const;
    void openOutlines(const Course& course) const;

    int searchSeq() const { return _searchSeq; }
    const std::vector<std::optional<QString>>& history() const { return _history; }

private:
    std::optional<Node> byId(const std::optional<QString>& id) const;
    // The courses of the open place; none on success or when a newer read took over, else the
    // failure's message.
    [[nodiscard]] Job<std::optional<QString>> loadCoursesHere();
    [[nodiscard]] Job<> runSearch(int ticket, QString text);
    // The typed name, trimmed; none, with `missing` shown as the error, when it is empty.
    std::optional<QString> typedName(const QString& name, const QString& missing);
    // Sends one write behind `busy`: a failure shows in `error`, a sent write reloads.
    [[nodiscard]] Job<> sendThenReload(std::function<QCoro::Task<>()> send);
    void toNamed(const QString& path, const QVariant& arguments = {}) const;

    Deps _deps;
    Clock* _clock;
    TimerHandle _searchTimer;
    int _searchSeq = 0;
    int _coursesSeq = 0;
    std::vector<std::optional<QString>> _history;
};

} // namespace qm
