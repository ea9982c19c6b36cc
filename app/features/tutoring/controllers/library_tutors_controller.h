#pragma once
// LibraryTutorsController: a Library course's tutor pool ("/home/admin/library-course/:courseId/
// tutors"): the tutors appointed once for the course and seated in every class that teaches
// it (one may be the primary), the classes with their leads, the people search that adds
// tutors, and the refusal the server gives for a person who studies the course.
//
// Pool reads go through one Loadable, so a read superseded by a newer one changes nothing. A
// search answer is applied only while the trimmed query is still the one it was sent for. The
// busy set holds the keys of rows with an operation in flight (a person's user id while they
// are added, a tutor's entry id, a class course's group id, a class's space id while the refused
// person is removed from it); an add for a person already busy does nothing. A failed action's
// sentence is set after the reload that follows it.
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/load_state.h"
#include "app/core/shared_ui/class_member_removal.h"
#include "app/features/tutoring/tutor_refusal.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_lead_dto.h"
#include "quillmere_api_client/model/library_tutor_dto.h"
#include "quillmere_api_client/model/user_roles_dto.h"

#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AdminInsightsService;
class LibraryTutorsService;
class ProgrammesService;
struct LibraryTutorChange;

struct LibraryPool
{
    std::vector<qm::api::LibraryTutorDto> tutors;
    std::vector<qm::api::ClassLeadDto> classes;

    bool operator==(const LibraryPool& other) const = default;
};

class LibraryTutorsController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchDelay{350};
    static constexpr int minimumQuery = 2;

    struct Deps
    {
        std::shared_ptr<LibraryTutorsService> tutors;
        std::shared_ptr<AdminInsightsService> people;
        std::shared_ptr<ProgrammesService> programmes;
        Clock* clock = nullptr;  // the process clock when null
        FeatureSwitch creditsOn; // read at the removal
    };

    LibraryTutorsController(Deps deps, QString courseId);

    const QString courseId;
    const FeatureSwitch creditsOn;

    Loadable<LibraryPool> data;
    Rx<std::optional<QString>> courseLabel{std::nullopt};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<QString> query{QString()};
    Rx<std::vector<qm::api::UserRolesDto>> results{{}};
    Rx<bool> searching{false};
    Rx<bool> searched{false};
    Rx<QSet<QString>> busy{{}};
    Rx<std::optional<TutorRefusal>> refusal{std::nullopt};
    ClassMemberRemoval removal;

    Computed<bool> loading;
    Computed<std::vector<qm::api::LibraryTutorDto>> pool;
    Computed<std::vector<qm::api::ClassLeadDto>> classes;

    void onInit() override;
    void onClose() override;

    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    void setQuery(const QString& text);
    [[nodiscard]] Job<> search();
    bool inPool(const qm::api::UserRolesDto& person) const;
    bool isBusy(const std::optional<QString>& key) const { return key && busy().contains(*key); }

    [[nodiscard]] Job<> add(qm::api::UserRolesDto person, bool asPrimary = false);
    [[nodiscard]] Job<> makePrimary(qm::api::LibraryTutorDto tutor);
    [[nodiscard]] Job<> setCapacity(qm::api::LibraryTutorDto tutor, std::optional<qint64> classes);
    [[nodiscard]] Job<> setAvailable(qm::api::LibraryTutorDto tutor, bool available);
    [[nodiscard]] Job<> handOnClasses(qm::api::LibraryTutorDto tutor);
    [[nodiscard]] Job<> standDown(qm::api::LibraryTutorDto tutor);
    [[nodiscard]] Job<> moveLead(qm::api::ClassLeadDto row, QString userId);
    [[nodiscard]] Job<> unpin(qm::api::ClassLeadDto row);

    void dismissRefusal() { refusal.set(std::nullopt); }
    bool canRemoveFrom(const StudyPlace& place) const { return place.removable && place.spaceId.has_value(); }
    // Starts the removal preview for the place and gives the opening it belongs to (0: none).
    quint64 previewRemoval(const StudyPlace& place);
    [[nodiscard]] Job<> removeFrom(StudyPlace place);

    // "Leads 2 of 4 classes · 58 students".
    static QString tutorLine(const qm::api::LibraryTutorDto& tutor);
    // "Lead: Mrs Okafor (appointed in the class) · pinned", or "No lead".
    static QString leadLine(const qm::api::ClassLeadDto& row);
    // "Nobody may lead it", "Over capacity: the primary leads", or none.
    static std::optional<QString> gapLabel(const qm::api::ClassLeadDto& row);
    static QString tutorName(const qm::api::LibraryTutorDto& tutor, const QString& fallback);

private:
    using Operation = std::function<QCoro::Task<>()>;
    [[nodiscard]] Job<> act(QString key, Operation operation, QString done);
    [[nodiscard]] Job<> change(qm::api::LibraryTutorDto tutor, LibraryTutorChange change, QString sentence);
    void markBusy(const QString& key, bool on);

    Deps _deps;
    Clock* _clock;
    TimerHandle _searchTimer;
};

} // namespace qm
