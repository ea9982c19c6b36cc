#include "app/features/tutoring/controllers/library_tutors_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/features/tutoring/library_course_label.h"

namespace qm {

namespace {

QCoro::Task<LibraryPool> ltcRead(std::shared_ptr<LibraryTutorsService> tutors, QString courseId)
{
    // Both reads go out at once.
    auto pool = tutors->pool(courseId);
    auto classes = tutors->classes(courseId);
    LibraryPool read;
    read.tutors = (co_await std::move(pool)).items;
    read.classes = (co_await std::move(classes)).items;
    co_return read;
}

// Awaits a service call for its outcome only (an operation of `act` answers nothing).
template <class T>
QCoro::Task<> ltcOutcome(QCoro::Task<T> call)
{
    co_await std::move(call);
}

ClassMemberRemoval::Deps ltcRemovalDeps(std::shared_ptr<ProgrammesService> programmes)
{
    ClassMemberRemoval::Deps deps;
    if (!programmes) return deps;
    deps.preview = [programmes](QString space, QString user) {
        return programmes->previewClassMemberRemoval(std::move(space), std::move(user));
    };
    deps.remove = [programmes](QString space, QString user) {
        return ltcOutcome(programmes->removeClassMember(std::move(space), std::move(user)));
    };
    return deps;
}

bool ltcFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

LibraryTutorsController::LibraryTutorsController(Deps deps, QString id)
    : courseId(std::move(id)),
      creditsOn(deps.creditsOn),
      data(deps.clock ? *deps.clock : Clock::instance()),
      removal(ltcRemovalDeps(deps.programmes)),
      loading([this] { return data().busy(); }),
      pool([this] {
          const auto* held = data().get();
          return held ? held->tutors : std::vector<qm::api::LibraryTutorDto>{};
      }),
      classes([this] {
          const auto* held = data().get();
          return held ? held->classes : std::vector<qm::api::ClassLeadDto>{};
      }),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

void LibraryTutorsController::onInit() { reload(); }

void LibraryTutorsController::onClose() { _searchTimer.cancel(); }

Job<> LibraryTutorsController::load()
{
    error.set(std::nullopt);
    auto tutors = _deps.tutors;
    if (!courseLabel.peek()) {
        // The title: read once, quietly.
        auto labelJob = [](LibraryTutorsController* self, std::shared_ptr<LibraryTutorsService> service,
                           QString id) -> Job<> {
            try {
                auto read = service->course(id);
                const auto course = co_await std::move(read);
                self->courseLabel.set(libraryCourseLabel(course));
            } catch (...) {
                // The title stays "Tutors".
            }
        };
        launch(labelJob(this, tutors, courseId));
    }
    const QString id = courseId;
    LoadOptions options;
    options.refusalClears = false;
    auto run = data.run([tutors, id] { return ltcRead(tutors, id); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::failed) {
        const auto& state = data.peek();
        error.set(state.error ? state.error->message
                              : state.refreshError.value_or(ApiError::generic()).message);
    }
}

void LibraryTutorsController::setQuery(const QString& text)
{
    if (text == query.peek()) return;
    query.set(text);
    _searchTimer.cancel();
    _searchTimer = _clock->start(searchDelay, [this] { launch(search()); });
}

Job<> LibraryTutorsController::search()
{
    const QString asked = query.peek().trimmed();
    if (asked.size() < minimumQuery) {
        results.set({});
        searched.set(false);
        searching.set(false);
        co_return;
    }
    if (!_deps.people) co_return;
    searching.set(true);
    std::optional<std::vector<qm::api::UserRolesDto>> found;
    std::optional<QString> failure;
    try {
        auto read = _deps.people->searchUsers(asked);
        found = co_await std::move(read);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    // The answer belongs to the text it was asked for; a newer search owns the flags.
    if (query.peek().trimmed() != asked) co_return;
    if (found) {
        results.set(std::move(*found));
        searched.set(true);
    } else {
        error.set(failure);
    }
    searching.set(false);
}

bool LibraryTutorsController::inPool(const qm::api::UserRolesDto& person) const
{
    if (!person.userId) return false;
    for (const auto& tutor : pool())
        if (tutor.userId && *tutor.userId == *person.userId) return true;
    return false;
}

void LibraryTutorsController::markBusy(const QString& key, bool on)
{
    busy.update([&](QSet<QString>& keys) {
        if (on)
            keys.insert(key);
        else
            keys.remove(key);
    });
}

Job<> LibraryTutorsController::add(qm::api::UserRolesDto person, bool asPrimary)
{
    if (!person.userId || inPool(person)) co_return;
    const QString userId = *person.userId;
    if (busy.peek().contains(userId)) co_return; // one request per person at a time
    markBusy(userId, true);
    error.set(std::nullopt);
    NewLibraryTutor tutor;
    tutor.rank = asPrimary ? QStringLiteral("PRIMARY") : QStringLiteral("TUTOR");
    std::optional<ApiError> failure;
    try {
        auto sent = _deps.tutors->add(courseId, userId, tutor);
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception());
    }
    if (!failure) {
        refusal.set(std::nullopt);
        co_await load();
        NoticeService::success((ltcFilled(person.displayName) ? *person.displayName
                                                              : QStringLiteral("They")) +
                                    QStringLiteral(" joined the pool. Their classes are being set up now."));
    } else {
        const std::optional<TutorRefusal> refused = TutorRefusal::fromError(*failure, person);
        co_await load();
        if (refused)
            refusal.set(refused);
        else
            error.set(failure->message);
    }
    markBusy(userId, false);
}

Job<> LibraryTutorsController::act(QString key, Operation operation, QString done)
{
    markBusy(key, true);
    error.set(std::nullopt);
    std::optional<QString> failure;
    try {
        auto ran = operation();
        co_await std::move(ran);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    co_await load();
    if (failure)
        error.set(failure); // after the reload, which clears the error
    else
        NoticeService::success(done);
    markBusy(key, false);
}

Job<> LibraryTutorsController::change(qm::api::LibraryTutorDto tutor, LibraryTutorChange what,
                                      QString sentence)
{
    if (!tutor.id) co_return;
    auto service = _deps.tutors;
    const QString id = *tutor.id;
    const QString course = courseId;
    Operation operation = [service, course, id, what] { return ltcOutcome(service->update(course, id, what)); };
    auto ran = act(id, std::move(operation),
                   tutorName(tutor, QStringLiteral("This tutor")) + QStringLiteral(" ") + sentence);
    co_await std::move(ran);
}

Job<> LibraryTutorsController::makePrimary(qm::api::LibraryTutorDto tutor)
{
    LibraryTutorChange what;
    what.rank = QStringLiteral("PRIMARY");
    auto ran = change(std::move(tutor), what, QStringLiteral("is now the primary tutor."));
    co_await std::move(ran);
}

Job<> LibraryTutorsController::setCapacity(qm::api::LibraryTutorDto tutor, std::optional<qint64> limit)
{
    LibraryTutorChange what;
    QString sentence;
    if (limit) {
        what.capacityClasses = *limit;
        sentence = QStringLiteral("may lead up to ") + QString::number(*limit) + QStringLiteral(" classes.");
    } else {
        what.unlimitedCapacity = true;
        sentence = QStringLiteral("may lead any number of classes.");
    }
    auto ran = change(std::move(tutor), what, sentence);
    co_await std::move(ran);
}

Job<> LibraryTutorsController::setAvailable(qm::api::LibraryTutorDto tutor, bool available)
{
    LibraryTutorChange what;
    what.available = available;
    auto ran = change(std::move(tutor), what,
                      available ? QStringLiteral("can take new classes again.")
                                : QStringLiteral("keeps their classes and takes no new ones."));
    co_await std::move(ran);
}

Job<> LibraryTutorsController::handOnClasses(qm::api::LibraryTutorDto tutor)
{
    LibraryTutorChange what;
    what.reassignLeads = true;
    auto ran = change(std::move(tutor), what,
                      QStringLiteral("handed their classes on, and takes no new ones for now."));
    co_await std::move(ran);
}

Job<> LibraryTutorsController::standDown(qm::api::LibraryTutorDto tutor)
{
    if (!tutor.id) co_return;
    auto service = _deps.tutors;
    const QString id = *tutor.id;
    const QString course = courseId;
    Operation operation = [service, course, id] { return ltcOutcome(service->standDown(course, id)); };
    auto ran = act(id, std::move(operation),
                   tutorName(tutor, QStringLiteral("This tutor")) +
                             QStringLiteral(" was stood down. Their classes are getting new leads."));
    co_await std::move(ran);
}

Job<> LibraryTutorsController::moveLead(qm::api::ClassLeadDto row, QString userId)
{
    if (!row.classSpaceId || !row.groupId) co_return;
    auto service = _deps.tutors;
    const QString space = *row.classSpaceId;
    const QString group = *row.groupId;
    Operation operation = [service, space, group, userId] {
        return ltcOutcome(service->setLead(space, group, userId));
    };
    auto ran = act(group, std::move(operation),
                   QStringLiteral("Lead changed for ") +
                                  (ltcFilled(row.className) ? *row.className : QStringLiteral("this class")) +
                                       QStringLiteral("."));
    co_await std::move(ran);
}

Job<> LibraryTutorsController::unpin(qm::api::ClassLeadDto row)
{
    if (!row.classSpaceId || !row.groupId) co_return;
    auto service = _deps.tutors;
    const QString space = *row.classSpaceId;
    const QString group = *row.groupId;
    Operation operation = [service, space, group] {
        return ltcOutcome(service->setLead(space, group, std::nullopt));
    };
    auto ran = act(group, std::move(operation),
                   (ltcFilled(row.className) ? *row.className : QStringLiteral("This class")) +
                        QStringLiteral(" follows the rule again."));
    co_await std::move(ran);
}

quint64 LibraryTutorsController::previewRemoval(const StudyPlace& place)
{
    const auto& held = refusal.peek();
    if (!held || !held->person.userId || !place.spaceId) return 0;
    const quint64 opening = removal.open(*held->person.userId);
    launch(removal.loadJob(*place.spaceId, *held->person.userId, opening));
    return opening;
}

Job<> LibraryTutorsController::removeFrom(StudyPlace place)
{
    const auto held = refusal.peek();
    if (!held || !held->person.userId || !place.spaceId) co_return;
    const QString spaceId = *place.spaceId;
    markBusy(spaceId, true);
    auto removed = removal.removeJob(spaceId, *held->person.userId, held->personName);
    const bool done = co_await std::move(removed);
    if (done) {
        const auto now = refusal.peek();
        if (now) refusal.set(now->withRemoved(spaceId));
    }
    markBusy(spaceId, false);
}

QString LibraryTutorsController::tutorLine(const qm::api::LibraryTutorDto& tutor)
{
    QString line = QStringLiteral("Leads ") + QString::number(tutor.classesLed.value_or(0));
    if (tutor.capacityClasses) line += QStringLiteral(" of ") + QString::number(*tutor.capacityClasses);
    return line + QStringLiteral(" classes · ") + QString::number(tutor.studentsLed.value_or(0)) +
                                 QStringLiteral(" students");
}

QString LibraryTutorsController::leadLine(const qm::api::ClassLeadDto& row)
{
    if (!row.lead || !ltcFilled(row.lead->displayName)) return QStringLiteral("No lead");
    QString line = QStringLiteral("Lead: ") + *row.lead->displayName;
    if (row.leadSource == QStringLiteral("MANUAL")) line += QStringLiteral(" (appointed in the class)");
    if (row.pinned.value_or(false)) line += QStringLiteral(" · pinned");
    return line;
}

std::optional<QString> LibraryTutorsController::gapLabel(const qm::api::ClassLeadDto& row)
{
    if (row.gap == QStringLiteral("NO_LEAD")) return QStringLiteral("Nobody may lead it");
    if (row.gap == QStringLiteral("OVER_CAPACITY")) return QStringLiteral("Over capacity: the primary leads");
    return std::nullopt;
}

QString LibraryTutorsController::tutorName(const qm::api::LibraryTutorDto& tutor, const QString& fallback)
{
    return ltcFilled(tutor.name) ? *tutor.name : fallback;
}

} // namespace qm
