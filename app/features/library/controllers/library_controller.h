#pragma once
// LibraryController: the Library ("/home/library"), the shared catalogue of courses filed in a
// tree of disciplines. Everyone walks the tree, searches the whole Library (300 ms after the
// last keystroke), asks to be a discipline's subject expert or to tutor a course; managers
// ("ADMIN", "SUPERVISOR", "CURATOR") also see the unfiled courses at the root and create
// courses; administrators ("ADMIN", "SUPERVISOR") create, rename and delete disciplines.
//
// The tree and the course list each load through a Loadable, so the answer of a read that a
// newer one superseded is dropped, failures included; a further page is appended only to the
// list (discipline or search) it was asked for. The unfiled read is guarded by the list's
// generation. Visited disciplines form a history that the back key walks before the page is
// left.
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/library_course_dto.h"
#include "quillmere_api_client/model/library_node_dto.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisciplineAdminService;
class LibraryAdminService;
class Navigator;
class SmeDisciplinesService;

// One list of courses with the place it belongs to.
struct LibraryCourseList
{
    std::vector<qm::api::LibraryCourseDto> items;
    qint64 total = 0;
    std::optional<QString> disciplineId;
    QString query; // trimmed; empty outside a search

    bool operator==(const LibraryCourseList& other) const = default;
};

class LibraryController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 30;
    static constexpr qint64 unfiledPageSize = 100;
    static constexpr int trailLimit = 64;
    static constexpr std::chrono::milliseconds searchDelay{300};

    struct Deps
    {
        std::shared_ptr<SmeDisciplinesService> smes;
        std::shared_ptr<DisciplineAdminService> disciplines;
        std::shared_ptr<LibraryAdminService> library;
        Navigator* navigator = nullptr;
        Clock* clock = nullptr; // the process clock when null
        bool mayManage = false;
        bool mayAdminister = false;
        FeatureSwitch libraryTutorsOn; // read on every ask: the doors follow them
        FeatureSwitch outlineOn;
    };

    explicit LibraryController(Deps deps);

    const bool mayManage;
    const bool mayAdminister;
    const FeatureSwitch libraryTutorsOn;
    const FeatureSwitch outlineOn;

    Loadable<std::vector<qm::api::LibraryNodeDto>> tree;
    Loadable<LibraryCourseList> courseList;
    Rx<std::optional<QString>> currentDiscipline{std::nullopt};
    Rx<QString> query{QString()};
    Rx<bool> firstPagePending{false};
    Rx<std::vector<qm::api::LibraryCourseDto>> unfiled{{}};
    Rx<bool> unfiledPartial{false};
    Rx<QSet<QString>> asking{{}};
    Rx<bool> canGoBack{false};

    Computed<bool> loading;
    Computed<std::optional<QString>> error;
    Computed<std::vector<qm::api::LibraryNodeDto>> nodes;
    Computed<std::vector<qm::api::LibraryCourseDto>> courses;
    Computed<qint64> totalCourses;
    Computed<bool> fetchingCourses;

    void onInit() override;
    void onClose() override;

    bool isRoot() const { return !currentDiscipline(); }
    bool isSearchMode() const { return !query().trimmed().isEmpty(); }
    bool showsCourses() const { return !isRoot() || isSearchMode(); }
    bool hasMoreCourses() const { return qint64(courses().size()) < totalCourses(); }
    std::optional<qm::api::LibraryNodeDto> current() const;
    std::vector<qm::api::LibraryNodeDto> children() const;
    std::vector<qm::api::LibraryNodeDto> trail() const;
    QString currentPath() const;
    bool filedHere(const qm::api::LibraryCourseDto& course) const;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadCourses(bool more = false);
    void reload() { launch(load()); }
    void showMore() { launch(loadCourses(true)); }
    void search(const QString& text);
    [[nodiscard]] Job<> openNode(std::optional<QString> disciplineId, bool recordHistory = true);
    void open(std::optional<QString> disciplineId) { launch(openNode(std::move(disciplineId))); }
    bool goBack();
    void backPressed();

    [[nodiscard]] Job<> createDiscipline(QString name);
    [[nodiscard]] Job<> createCourse(std::optional<QString> description, QString title);
    [[nodiscard]] Job<> renameDiscipline(QString disciplineId, QString name);
    [[nodiscard]] Job<> deleteDiscipline(QString disciplineId);
    [[nodiscard]] Job<> removeFromHere(qm::api::LibraryCourseDto course);

    // None on success, else the sentence the asking dialog shows.
    [[nodiscard]] Job<std::optional<QString>> askToBeSme(qm::api::LibraryNodeDto node, QString qualification);
    [[nodiscard]] Job<std::optional<QString>> askToTutor(qm::api::LibraryCourseDto course,
                                                         QString qualification);

    void openCourse(const qm::api::LibraryCourseDto& course) const;
    void openQuestions(const qm::api::LibraryCourseDto& course) const;
    void openCurators(const qm::api::LibraryCourseDto& course) const;
    void openExplanations(const qm::api::LibraryCourseDto& course) const;
    void openOutlines(const qm::api::LibraryCourseDto& course) const;
    void openPromotions(const qm::api::LibraryCourseDto& course) const;
    void openTutors(const qm::api::LibraryCourseDto& course) const;

    static QString courseCountLabel(qint64 count);
    static QString askToBeSmeLabel(const qm::api::LibraryNodeDto& node);
    static QString askToTutorLabel(const qm::api::LibraryCourseDto& course);
    // "You are the SME", "Asked", "Declined", or none.
    static std::optional<QString> smeStandingLabel(const qm::api::LibraryNodeDto& node);
    static std::optional<QString> tutorStandingLabel(const qm::api::LibraryCourseDto& course);

private:
    [[nodiscard]] Job<> loadUnfiled(quint64 generation);
    void sayOrLeave(const ApiError& error) const;
    void toNamed(const QString& path, const QVariant& arguments = {}) const;
    void setAsking(const QString& id, bool on);

    Deps _deps;
    Clock* _clock;
    TimerHandle _searchTimer;
    std::vector<std::optional<QString>> _history;
    quint64 _generation = 0;
};

} // namespace qm
