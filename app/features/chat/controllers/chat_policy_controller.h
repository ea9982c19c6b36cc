#pragma once
// ChatPolicyController: the chat-policy page ("/home/chat/policy"). Asked to agree (no
// arguments) it holds the gate's pending answer and gives it exactly once: yes when the user
// agrees, when the server already records the agreement or when no policy is published; no when
// the user goes back or the page closes otherwise. Opened to read ({"read": true}) it shows the
// policy and the user's agreement and never answers.
//
//   c->noteScroll(extentBelowTheView);   // the text's own scroll metrics; 24 px or less: read
//   c->launch(c->agree());               // "I agree"
//
// A stale acceptance (a newer version appeared) shows the new version from its top, with the
// update banner, and asks for reading it to the end again.
#include "app/features/chat/chat_notices.h"
#include "platform/state/controller.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/chat_policy_dto.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace qm {

class ChatPolicyKeeper;

class ChatPolicyController : public Controller
{
    Q_OBJECT
public:
    static constexpr int readSlack = 24; // logical pixels left below the view that still count as read

    ChatPolicyController(RouteContext route, std::shared_ptr<ChatPolicyKeeper> keeper);
    void onInit() override;
    void onClose() override;

    const bool openedToRead;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ChatPolicyDto>> policy{std::nullopt};
    Rx<bool> readToEnd{false};
    Rx<bool> saving{false};
    Rx<bool> updatedWhileReading{false};
    // Counts the requests to show the text from its top again.
    Rx<int> backToTop{0};
    chat::Notices notices;

    bool readOnly() const;
    bool canAgree() const;
    bool answered() const { return _answered; }

    [[nodiscard]] Job<> load();
    void noteScroll(double extentAfter);
    [[nodiscard]] Job<> agree();
    void leave();

    // "Read to opened" from the route's arguments.
    static bool readArgument(const QVariant& arguments);

private:
    [[nodiscard]] static QCoro::Task<LeaveAnswer> askBeforeLeaving(QPointer<ChatPolicyController> self);
    void carryOn();
    void dropLeaveCheck();

    RouteContext _route;
    std::shared_ptr<ChatPolicyKeeper> _keeper;
    bool _answered = false;
};

} // namespace qm
