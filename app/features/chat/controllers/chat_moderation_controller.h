#pragma once
// ChatModerationController: the queue of reported messages ("/home/chat/moderation", tab
// "Reports"): the first 100 pending reports of the conversations the user moderates, the three
// decisions and the recorded reveal of a withheld direct message. Loads are ordered: only the
// newest load's answer is shown, so a pull answered late never brings back a report just decided.
//
//   c->launch(c->decide(report, u"REMOVE"_s, /*mute=*/true));   // then reloads, then the notice
//   c->launch(c->reveal(report));                                // after the recorded warning
#include "app/features/chat/chat_notices.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/chat_report_dto.h"

#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatEngine;

class ChatModerationController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 queueSize = 100;
    static constexpr qint64 muteMinutes = 1440;

    explicit ChatModerationController(std::shared_ptr<ChatEngine> engine);
    void onInit() override;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ChatReportDto>> reports;
    Rx<QSet<QString>> busy;
    chat::Notices notices;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> decide(qm::api::ChatReportDto report, QString action, bool mute = false);
    [[nodiscard]] Job<> reveal(qm::api::ChatReportDto report);

    static bool isDirect(const qm::api::ChatReportDto& report);
    static bool isWithheld(const qm::api::ChatReportDto& report);

private:
    void setBusy(const QString& id, bool on);

    std::shared_ptr<ChatEngine> _engine;
    int _generation = 0;
};

// The label of a report reason: the table's, the code itself when unknown, "Reported" when none.
QString reportReasonLabel(const std::optional<QString>& reason);

} // namespace qm
