#pragma once
// TutorGapsController: "Courses needing a tutor" ("/home/admin/tutor-gaps"): the Library courses
// whose classes lack tutors ("SHORT") or every Library course that classes use ("IN_USE"),
// 50 a page, with why each falls short. A row opens the course's tutor pool and the list is read
// again when that page closes; administrators may open a course to offers of help on the public
// site.
//
// Each load raises a generation: an older load's page, failure, flags and other-scope total are
// dropped, and so is a "Show more" answer that arrives after a new load started. The interest
// switch changes the row at once and puts it back when the save fails.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/tutor_gap_course_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class LibraryTutorsService;
class MarketingSiteService;
class Navigator;

class TutorGapsController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    static inline const QString shortScope = QStringLiteral("SHORT");
    static inline const QString inUseScope = QStringLiteral("IN_USE");

    struct Deps
    {
        std::shared_ptr<LibraryTutorsService> tutors;
        std::shared_ptr<MarketingSiteService> marketing; // none: no interest switch
        std::function<bool()> isAdmin;                   // asked each time
        std::function<bool()> canVerifyDirectory;        // asked each time
        std::function<bool()> marketingSiteOn;
        Navigator* navigator = nullptr;
    };

    explicit TutorGapsController(Deps deps);

    Rx<QString> scope{shortScope};
    Rx<std::optional<qint64>> shortTotal{std::nullopt};
    Rx<std::optional<qint64>> inUseTotal{std::nullopt};
    Rx<std::vector<qm::api::TutorGapCourseDto>> items{{}};
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<bool> hasMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QSet<QString>> toggling{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    void reload() { launch(load()); }
    void showMore() { launch(loadMore()); }
    void setScope(const QString& chosen);
    void open(const qm::api::TutorGapCourseDto& row);
    [[nodiscard]] Job<> setOpenForInterest(qm::api::TutorGapCourseDto row, bool open);
    bool canSeeOffers() const;
    bool canOpenInterest() const;
    void openOffers() const;

    // "No primary · 1 class".
    static QString reasonLine(const qm::api::TutorGapReasonDto& reason);
    // "1 offer", "3 offers"; empty for none.
    static QString offersLabel(const qm::api::TutorGapCourseDto& row);

private:
    [[nodiscard]] Job<> reloadAfter(QString path);
    void replaceOpen(const QString& courseId, bool open);
    void setTotal(const QString& ofScope, qint64 total);

    Deps _deps;
    qint64 _nextPage = 0;
    quint64 _generation = 0;
};

} // namespace qm
