#pragma once
// SmeLibraryController: a subject expert's own reading of the Library ("/home/sme/library"):
// the discipline tree with the user's standing in each, and the courses of the open discipline
// or of a search (inside the open discipline when one is open), with the user's standing as a
// tutor. From here the user asks to be a discipline's expert or to tutor a course. No staff
// controls and no history: the page's back control leaves.
//
// The tree and the course list load through Loadables, so an answer that a newer read
// superseded is dropped; a further page is appended only to the list (discipline, search) it
// was asked for. The search reads 350 ms after the last keystroke.
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/sme_library_course_dto.h"
#include "quillmere_api_client/model/sme_library_node_dto.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class SmeDisciplinesService;

struct SmeCourseList
{
    std::vector<qm::api::SmeLibraryCourseDto> items;
    qint64 total = 0;
    std::optional<QString> disciplineId;
    QString query;

    bool operator==(const SmeCourseList& other) const = default;
};

class SmeLibraryController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 30;
    static constexpr int trailLimit = 64;
    static constexpr std::chrono::milliseconds searchDelay{350};

    SmeLibraryController(std::shared_ptr<SmeDisciplinesService> smes, Clock& clock);

    Loadable<std::vector<qm::api::SmeLibraryNodeDto>> tree;
    Loadable<SmeCourseList> courseList;
    Rx<std::optional<QString>> currentDiscipline{std::nullopt};
    Rx<QString> query{QString()};
    Rx<QSet<QString>> asking{{}};

    Computed<bool> loading;
    Computed<std::optional<QString>> error;
    Computed<std::vector<qm::api::SmeLibraryNodeDto>> nodes;
    Computed<std::vector<qm::api::SmeLibraryCourseDto>> courses;
    Computed<qint64> totalCourses;
    Computed<bool> fetchingCourses;

    void onInit() override;
    void onClose() override;

    bool showsCourses() const { return currentDiscipline().has_value() || !query().trimmed().isEmpty(); }
    bool hasMoreCourses() const { return qint64(courses().size()) < totalCourses(); }
    std::optional<qm::api::SmeLibraryNodeDto> current() const;
    std::vector<qm::api::SmeLibraryNodeDto> children() const;
    std::vector<qm::api::SmeLibraryNodeDto> trail() const;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadCourses(bool more = false);
    void reload() { launch(load()); }
    void showMore() { launch(loadCourses(true)); }
    void setQuery(const QString& text);
    void goTo(std::optional<QString> disciplineId);
    void open(const qm::api::SmeLibraryNodeDto& node) { goTo(node.disciplineId); }

    // None on success, else the sentence the asking dialog shows.
    [[nodiscard]] Job<std::optional<QString>> askFor(qm::api::SmeLibraryNodeDto node, QString qualification);
    [[nodiscard]] Job<std::optional<QString>> askToTutor(qm::api::SmeLibraryCourseDto course,
                                                         QString qualification);

    static bool mayAsk(const qm::api::SmeLibraryNodeDto& node);
    static QString askLabel(const qm::api::SmeLibraryNodeDto& node);
    static QString askToTutorLabel(const qm::api::SmeLibraryCourseDto& course);
    static std::optional<QString> standingLabel(const qm::api::SmeLibraryNodeDto& node);
    static std::optional<QString> tutorStandingLabel(const qm::api::SmeLibraryCourseDto& course);

private:
    void setAsking(const QString& id, bool on);

    std::shared_ptr<SmeDisciplinesService> _smes;
    Clock* _clock;
    TimerHandle _searchTimer;
};

} // namespace qm
