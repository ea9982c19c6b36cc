#pragma once
// ChatListController: the conversation list ("/home/chat"). The conversations are read from the
// chat engine's list every time (current ones first, archived ones apart, in the list order);
// the controller keeps the first load's state and the counts of pending reports and names.
//
//   auto c = std::make_shared<qm::ChatListController>(deps);   // the binding does this
//   c->launch(c->load());                                      // pull to refresh, "Retry"
#include "app/core/chat/chat_engine.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/channel_summary_dto.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class NameVisibilityService;
class Navigator;

class ChatListController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<ChatEngine> engine;
        std::shared_ptr<NameVisibilityService> names; // only with the name-visibility switch on
        Navigator* navigator = nullptr;
        std::function<void(const QString&)> noticeError; // none: NoticeService::error
    };

    explicit ChatListController(Deps deps);
    void onInit() override;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<qint64> reportsToReview{0};
    Rx<qint64> namesToReview{0};

    Rx<std::vector<qm::api::ChannelSummaryDto>>& channels() const { return _deps.engine->channels(); }
    std::vector<qm::api::ChannelSummaryDto> conversations() const;
    std::vector<qm::api::ChannelSummaryDto> archived() const;
    static std::vector<qm::api::ChannelSummaryDto> sorted(std::vector<qm::api::ChannelSummaryDto> list);
    bool hasNames() const { return bool(_deps.names); }

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> open(qm::api::ChannelSummaryDto summary);
    void openSearch();
    void openModeration();
    void openNameReports();

private:
    Deps _deps;
};

} // namespace qm
