#include "app/features/programme_requests/controllers/class_request_queue_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QStringList>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcClassRequests, "ClassRequestQueueController")

QCoro::Task<> crqDecline(std::shared_ptr<DirectoryService> directory, std::optional<QString> note,
                         QString parent, QString programme, std::optional<QString> stage)
{
    co_await directory->declineRequestedClass(std::move(note), std::move(parent), std::move(programme),
                                              std::move(stage));
}

bool crqFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

ClassRequestQueueController::Deps ClassRequestQueueController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto directory = where.find<DirectoryService>();
    auto admin = where.find<ProgrammesAdminService>();
    Deps deps;
    deps.queue = [directory] { return directory->classRequestQueue(); };
    deps.listStages = [admin](QString id) { return admin->listStages(std::move(id)); };
    deps.listStageRequests = [admin](QString id) { return admin->listStageRequests(std::move(id)); };
    deps.addStage = [admin](QString id, NewStage stage) {
        return admin->addStage(std::move(id), stage.levelLabel, stage.semesterLabel, stage.title);
    };
    deps.publish = [directory](ClassToPublish klass) {
        return directory->publishRequestedClass(std::move(klass));
    };
    deps.decline = [directory](std::optional<QString> note, QString parent, QString programme,
                               std::optional<QString> stage) {
        return crqDecline(directory, std::move(note), std::move(parent), std::move(programme),
                          std::move(stage));
    };
    return deps;
}

ClassRequestQueueController::ClassRequestQueueController(Deps deps) : _deps(std::move(deps)) {}

void ClassRequestQueueController::onInit() { load(); }

void ClassRequestQueueController::load()
{
    launch(loadJob(), lcClassRequests(), QStringLiteral("loading the class requests"));
}

Job<> ClassRequestQueueController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.queue();
        DecodedPage<Item> page = co_await std::move(reading);
        items.set(std::move(page.items));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void ClassRequestQueueController::openPublishForm(const Item& item)
{
    const quint64 ticket = ++_formTicket;
    stages.set({});
    stageRequests.set({});
    stageError.set(std::nullopt);
    chosenStage.set(std::nullopt);
    if (!crqFilled(item.programmeId)) {
        stagesLoading.set(false);
        return;
    }
    stagesLoading.set(true);
    launch(stagesJob(ticket, *item.programmeId, item.stageId), lcClassRequests(),
           QStringLiteral("reading a programme's stages"));
}

Job<> ClassRequestQueueController::stagesJob(quint64 ticket, QString programmeId,
                                             std::optional<QString> askedStage)
{
    try {
        auto reading = _deps.listStages(programmeId);
        std::vector<qm::api::ProgrammeStageDto> found = co_await std::move(reading);
        if (ticket != _formTicket) co_return; // another opening owns the form
        stages.set(found);
        for (const auto& stage : found)
            if (askedStage && stage.stageId == askedStage) chosenStage.set(askedStage);
        if (!found.empty()) {
            try {
                auto asking = _deps.listStageRequests(programmeId);
                std::vector<qm::api::StageRequestDto> asked = co_await std::move(asking);
                if (ticket == _formTicket) stageRequests.set(std::move(asked));
            } catch (...) {
                // The asked-for stages are a help only.
            }
        }
    } catch (...) {
        if (ticket == _formTicket) stageError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (ticket == _formTicket) stagesLoading.set(false);
}

void ClassRequestQueueController::chooseStage(const QString& value) { chosenStage.set(value); }

std::optional<qm::api::ProgrammeStageDto> ClassRequestQueueController::chosenStageDto() const
{
    const std::optional<QString> chosen = chosenStage();
    if (!chosen || *chosen == newStageChoice) return std::nullopt;
    for (const auto& stage : stages())
        if (stage.stageId == chosen) return stage;
    return std::nullopt;
}

Job<std::optional<QString>> ClassRequestQueueController::publish(Item item, QString academicPeriod,
                                                                 std::optional<NewStage> newStage,
                                                                 QString title)
{
    if (!crqFilled(item.parentId) || !crqFilled(item.programmeId))
        co_return QStringLiteral("This request cannot be published from here.");
    if (!stages.peek().empty() && !chosenStage.peek())
        co_return QStringLiteral("Pick the stage this class teaches.");
    const bool adding = chosenStage.peek() == newStageChoice;
    const NewStage stage = newStage.value_or(NewStage{});
    if (adding && stage.title.trimmed().isEmpty())
        co_return QStringLiteral("A stage needs a name, e.g. \"100L Semester 1\".");

    const QString key = keyOf(item);
    busy.update([&](QSet<QString>& set) { set.insert(key); });
    std::optional<qm::api::ProgrammeStageDto> created;
    std::optional<QString> sentence;
    try {
        if (adding) {
            auto addingStage = _deps.addStage(*item.programmeId, stage);
            created = co_await std::move(addingStage);
            stages.update([&](std::vector<qm::api::ProgrammeStageDto>& list) { list.push_back(*created); });
            chosenStage.set(created->stageId);
        }
        ClassToPublish klass;
        klass.academicPeriod = academicPeriod;
        klass.title = title;
        if (!stages.peek().empty()) klass.classStageId = chosenStage.peek();
        klass.parentId = *item.parentId;
        klass.programmeId = *item.programmeId;
        klass.programmeStageId = item.stageId;
        auto publishing = _deps.publish(std::move(klass));
        const PublishedClass published = co_await std::move(publishing);
        NoticeService::success(published.created
                               ? QStringLiteral("Published. Everybody who asked is in, and has been told.")
                               : existingClassNotice(published.klass));
        auto reload = loadJob();
        co_await std::move(reload);
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        if (created) {
            const QString name = crqFilled(created->title) ? *created->title : stage.title;
            const QString programme =
                crqFilled(item.programmeTitle) ? *item.programmeTitle : QStringLiteral("the programme");
            sentence = QStringLiteral("The stage \"") + name +
                QStringLiteral("\" was added to ") + programme +
                    QStringLiteral(" and stays there, for everywhere it is taught, but the class was not published: ") +
                        message;
        } else {
            sentence = message;
        }
    }
    busy.update([&](QSet<QString>& set) { set.remove(key); });
    co_return sentence;
}

Job<std::optional<QString>> ClassRequestQueueController::decline(Item item, QString note)
{
    if (!crqFilled(item.parentId) || !crqFilled(item.programmeId))
        co_return QStringLiteral("This request cannot be turned down from here.");
    const QString key = keyOf(item);
    busy.update([&](QSet<QString>& set) { set.insert(key); });
    std::optional<QString> sentence;
    try {
        auto declining = _deps.decline(note, *item.parentId, *item.programmeId, item.stageId);
        co_await std::move(declining);
        NoticeService::success(QStringLiteral("Turned down. Everybody who asked has been told."));
        auto reload = loadJob();
        co_await std::move(reload);
    } catch (...) {
        sentence = ApiErrorMapper::map(std::current_exception()).message;
    }
    busy.update([&](QSet<QString>& set) { set.remove(key); });
    co_return sentence;
}

QString ClassRequestQueueController::keyOf(const Item& item)
{
    return item.parentId.value_or(QString()) + QLatin1Char('|') + item.programmeId.value_or(QString()) +
           QLatin1Char('|') + item.stageId.value_or(QString());
}

QString ClassRequestQueueController::whereLabel(const Item& item)
{
    QStringList parts;
    const QString parent = item.parentName.value_or(QString());
    const QString institution = item.institutionName.value_or(QString());
    if (!parent.isEmpty()) parts << parent;
    if (!institution.isEmpty() && institution != parent) parts << institution;
    return parts.join(QStringLiteral(", "));
}

QString ClassRequestQueueController::levelAndSemester(const std::optional<QString>& level,
                                                      const std::optional<QString>& semester)
{
    QStringList parts;
    if (crqFilled(level)) parts << *level;
    if (crqFilled(semester)) parts << *semester;
    return parts.join(QStringLiteral(" · "));
}

QString ClassRequestQueueController::askedLabel(const Item& item)
{
    const qint64 supporters = item.supporters.value_or(0);
    return supporters == 1 ? QStringLiteral("1 student asked")
                           : QString::number(supporters) + QStringLiteral(" students asked");
}

QString ClassRequestQueueController::suggestedTitle(const Item& item, const QString& newStageName) const
{
    std::optional<QString> stagePart;
    if (chosenStage.peek() == newStageChoice) {
        stagePart = newStageName.trimmed();
    } else if (const std::optional<qm::api::ProgrammeStageDto> chosen = chosenStageDto()) {
        stagePart = chosen->title;
    }
    if (crqFilled(stagePart) && chosenStage.peek() != item.stageId) {
        QStringList parts;
        if (crqFilled(item.programmeTitle)) parts << *item.programmeTitle;
        parts << *stagePart;
        return parts.join(QStringLiteral(" — "));
    }
    if (crqFilled(item.suggestedTitle)) return *item.suggestedTitle;
    return item.programmeTitle.value_or(QString());
}

QString ClassRequestQueueController::existingClassNotice(const qm::api::ClassDetailDto& klass)
{
    const QString name = QStringLiteral("\"") + (crqFilled(klass.title) ? *klass.title : QStringLiteral("That class")) + QStringLiteral("\"");
    const std::vector<qm::api::NotSeatedAskerDto> left =
        klass.notSeated.value_or(std::vector<qm::api::NotSeatedAskerDto>{});
    if (left.empty())
        return name + QStringLiteral(" was there already, so everybody who asked is in it now.");
    QStringList people;
    for (const auto& person : left)
        people << (crqFilled(person.name) ? *person.name : QStringLiteral("Someone")) +
                       QStringLiteral(" (") + (person.reason == QStringLiteral("DECLINED")
                                               ? QStringLiteral("it turned down their request to join")
                                               : QStringLiteral("they were in it and are not now")) +
                                               QStringLiteral(")");
    return name + QStringLiteral(" was there already, and everybody else who asked is in it now. Not put in, because "
                                 "the class had decided about them: ") +
                      people.join(QStringLiteral(", ")) +
                                  QStringLiteral(". Their asks stay here for you to look into or turn down.");
}

} // namespace qm
