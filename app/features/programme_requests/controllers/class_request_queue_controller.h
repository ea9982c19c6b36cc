#pragma once
// ClassRequestQueueController: "/home/admin/class-requests", the classes students asked for at
// places nobody administers. Publishing an ask creates the class (or finds the one there already)
// and seats everybody who asked; it may first add a new stage to the programme. Turning one down
// tells everybody who asked, with an optional note.
//
//   controller->openPublishForm(item);          // reads the programme's stages for the form
//   controller->chooseStage(kNewStage);         // "+new": a stage to add first
//   auto sentence = co_await controller->publish(item, period, NewStage{...}, title);
//
// Each item has its own busy mark (a set of item keys): while two items' actions overlap, the first
// to finish never frees the other. The form's ticket drops stage answers of an earlier opening.
// `publish` and `decline` give nothing on success (after the queue was read again) or the
// sentence to show in their dialog. UI thread only.
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/programme_create_form.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_request_queue_item_dto.h"
#include "quillmere_api_client/model/programme_stage_dto.h"
#include "quillmere_api_client/model/stage_request_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class ClassRequestQueueController : public Controller
{
    Q_OBJECT
public:
    using Item = qm::api::ClassRequestQueueItemDto;
    static inline const QString newStageChoice = QStringLiteral("+new");

    struct Deps
    {
        std::function<QCoro::Task<DecodedPage<Item>>()> queue;
        std::function<QCoro::Task<std::vector<qm::api::ProgrammeStageDto>>(QString programmeId)> listStages;
        std::function<QCoro::Task<std::vector<qm::api::StageRequestDto>>(QString programmeId)>
            listStageRequests;
        std::function<QCoro::Task<qm::api::ProgrammeStageDto>(QString programmeId, NewStage stage)> addStage;
        std::function<QCoro::Task<PublishedClass>(ClassToPublish klass)> publish;
        std::function<QCoro::Task<>(std::optional<QString> note, QString parentId, QString programmeId,
                                    std::optional<QString> stageId)>
            decline;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit ClassRequestQueueController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<Item>> items{{}};
    Rx<QSet<QString>> busy{{}};
    Rx<std::vector<qm::api::ProgrammeStageDto>> stages{{}};
    Rx<bool> stagesLoading{false};
    Rx<std::optional<QString>> stageError{std::nullopt};
    Rx<std::vector<qm::api::StageRequestDto>> stageRequests{{}};
    Rx<std::optional<QString>> chosenStage{std::nullopt};

    void onInit() override;

    void load();
    void openPublishForm(const Item& item);
    void chooseStage(const QString& value);
    [[nodiscard]] Job<std::optional<QString>> publish(Item item, QString academicPeriod,
                                                      std::optional<NewStage> newStage, QString title);
    [[nodiscard]] Job<std::optional<QString>> decline(Item item, QString note);

    bool isBusy(const Item& item) const { return busy().contains(keyOf(item)); }
    bool formIsStaged() const { return !stages().empty(); }
    bool choosingNewStage() const { return chosenStage() == newStageChoice; }
    std::optional<qm::api::ProgrammeStageDto> chosenStageDto() const;
    quint64 formTicket() const { return _formTicket; }

    static QString keyOf(const Item& item);
    static QString whereLabel(const Item& item);
    static QString levelAndSemester(const std::optional<QString>& level,
                                    const std::optional<QString>& semester);
    static QString askedLabel(const Item& item);
    QString suggestedTitle(const Item& item, const QString& newStageName) const;
    // The notice for a class that was there already.
    static QString existingClassNotice(const qm::api::ClassDetailDto& klass);

private:
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> stagesJob(quint64 ticket, QString programmeId, std::optional<QString> askedStage);

    Deps _deps;
    quint64 _formTicket = 0;
};

} // namespace qm
