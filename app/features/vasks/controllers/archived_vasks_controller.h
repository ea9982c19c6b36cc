#pragma once
// ArchivedVasksController: one list of archived things, either the user's archived Vasks
// ("/home/groups/archived") or the archived courses of one class
// ("/home/class/:spaceId/courses/archived"); the binding gives the title and the loader. A row
// opens its page, is reopened (taken out of the archive) or, for a course students still hold,
// taken from them. One action at a time for the whole page (`busyRow`).
//
//   ArchivedRow row = ArchivedRow::fromVask(vask);     // or fromCourse(course)
//   c->reopenJob(row);                                 // "<name> is open again." then reload
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_course_dto.h"
#include "quillmere_api_client/model/vask_summary.h"
#include "widgets/device_handover.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

struct ArchivedRow
{
    QString title;
    QString nameInText; // how confirmations and notices name the row
    std::optional<QString> subtitle;
    QString kind;
    std::optional<QString> route; // absent when the row cannot be opened
    std::optional<QString> spaceId;
    std::optional<QString> groupId;
    bool canReopen = false;
    bool canTakeFromStudents = false;

    static ArchivedRow fromVask(const qm::api::VaskSummary& vask);
    static ArchivedRow fromCourse(const qm::api::ClassCourseDto& course);
    bool operator==(const ArchivedRow&) const = default;
};

class ArchivedVasksController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        QString title;
        std::function<QCoro::Task<std::vector<ArchivedRow>>()> rows;
        std::function<QCoro::Task<>(QString spaceId)> reopen;
        std::function<QCoro::Task<qint64>(QString groupId)> studentsHolding;
        std::function<QCoro::Task<qint64>(QString groupId)> takeFromStudents;
        std::function<void(const QString& route)> open;

        // The archived Vasks, or with `classSpaceId` the archived courses of that class.
        static Deps forVasks(ServiceRegistry& registry, Navigator* navigator);
        static Deps forClassCourses(ServiceRegistry& registry, Navigator* navigator, QString classSpaceId);
    };

    explicit ArchivedVasksController(Deps deps);

    const QString title;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<ArchivedRow>> rows;
    Rx<std::optional<ArchivedRow>> busyRow;

    // "1 student still has <name>. Take it from them? Their scores are kept."
    static QString takeQuestion(const ArchivedRow& row, qint64 count);
    static QString reopenTitle(const ArchivedRow& row);
    static QString reopenText();

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    void open(const ArchivedRow& row) const;
    [[nodiscard]] Job<> reopenJob(ArchivedRow row);
    // Absent when the row cannot be taken, another action runs or the count failed (noticed).
    [[nodiscard]] Job<std::optional<qint64>> studentsHolding(ArchivedRow row);
    [[nodiscard]] Job<> takeFromStudentsJob(ArchivedRow row);

    // The buttons' questions, asked through `ask`: reopening only on a yes; taking first counts
    // the students (0 reloads without asking; `stillShown` false stops) and takes only on a yes.
    [[nodiscard]] Job<> askToReopenJob(ArchivedRow row, ConfirmDialogRunner ask);
    [[nodiscard]] Job<> askToTakeJob(ArchivedRow row, ConfirmDialogRunner ask,
                                     std::function<bool()> stillShown);
    void askToReopen(const ArchivedRow& row, ConfirmDialogRunner ask)
    {
        launch(askToReopenJob(row, std::move(ask)));
    }
    void askToTake(const ArchivedRow& row, ConfirmDialogRunner ask, std::function<bool()> stillShown)
    {
        launch(askToTakeJob(row, std::move(ask), std::move(stillShown)));
    }

private:
    Deps _deps;
};

} // namespace qm
