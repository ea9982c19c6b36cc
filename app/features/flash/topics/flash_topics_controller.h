#pragma once
// FlashTopicsController: the topic states page of one course of one space
// ("/home/flash/:spaceId/:courseId/topics"): where each topic stands in Flash (ready for its
// test, preparing, passed, not taught yet), today's recommended Flash and the one topic test
// action each topic allows.
//
//   auto topics = std::make_shared<qm::FlashTopicsController>(qm::FlashTopicsController::Inputs{
//       .spaceId = space, .courseId = course, .routeTitle = u"PHY201 · Mechanics"_s,
//       .statesOn = true, .flash = flash, .navigator = navigator, .clock = clock});
//   topics->ready();                 // the states whose state is "READY", in the server's order
//   topics->startRecommended();      // today's Flash in the player, then the states again
//
// Loads: page 0 at init and on refresh (the server gives up to 50 states a page), "Show more
// topics" appends the next page. A failed first load shows its message; a failed refresh over
// shown states changes nothing; a failed next page is an error notice.
//
// Starts: one slot (`starting`: "*" for today's Flash, else the topic test's id) keeps one
// start in flight; a second press while it is set does nothing. Every wait is bound to the
// controller, so an answer that arrives after the page closed opens nothing, shows nothing and
// writes nothing. After the player closes the states are read again; after a 409 refusal of a
// topic test the states are read again too.
//
// The "flash_topic_states" switch is read once, when the binding makes the controller.
#include "app/core/flash/flash_service.h"
#include "app/core/flash/topic_states.h"
#include "app/features/flash/topics/flash_topic_pages.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_topic_state_dto.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;

class FlashTopicsController : public Controller
{
    Q_OBJECT
public:
    static inline const QString startingToday = QStringLiteral("*");

    struct Inputs
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> routeTitle;
        bool statesOn = false;
        std::shared_ptr<FlashService> flash;
        Navigator* navigator = nullptr; // none: the installed one
        Clock* clock = nullptr;         // none: the process clock
    };

    explicit FlashTopicsController(Inputs inputs);

    const QString& spaceId() const { return _in.spaceId; }
    const QString& courseId() const { return _in.courseId; }
    const std::optional<QString>& routeTitle() const { return _in.routeTitle; }
    bool statesOn() const { return _in.statesOn; }

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::FlashTopicStateDto>> states;
    Rx<bool> statesApply{true};
    Rx<bool> recommendedDone{false};
    Rx<std::optional<QString>> courseTitle{std::nullopt};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> starting{std::nullopt};
    // The last page loaded and the number of pages the server announced (observable, so the
    // "Show more topics" button follows them).
    Rx<qint64> page{0};
    Rx<qint64> totalPages{1};

    Computed<std::vector<qm::api::FlashTopicStateDto>> ready;
    Computed<std::vector<qm::api::FlashTopicStateDto>> preparing;
    Computed<std::vector<qm::api::FlashTopicStateDto>> passed;
    Computed<std::vector<qm::api::FlashTopicStateDto>> notTaught;
    // Loading again while states are shown.
    Computed<bool> refreshing;

    // "routeTitle", else the server's course title, else "Topics".
    QString title() const;
    // The course's name without its code prefix ("PHY201 · Mechanics" gives "Mechanics").
    std::optional<QString> subjectName() const;
    // The passed topics whose reminder is due now.
    qint64 remindersDue() const;
    bool anyRecommended() const;
    QString recommendedLine() const;
    bool hasMore() const { return page() + 1 < totalPages(); }
    qm::api::Instant now() const;

    void onInit() override;

    void load();
    void loadMore();
    void startRecommended();
    void startTopicTest(const qm::api::FlashTopicStateDto& state);
    void openCustom();
    void openPicker();

private:
    flashpages::Pages<qm::api::FlashTopicStateDto> pages();
    [[nodiscard]] Job<> runLoad();
    [[nodiscard]] Job<> runLoadMore();
    [[nodiscard]] Job<> runStartRecommended();
    [[nodiscard]] Job<> runStartTopicTest(qm::api::FlashTopicStateDto state, QString topicTestId);

    Inputs _in;
    // Rises with every first-page load: an answer of an older run (a first page, or a next page
    // asked for before the list was read afresh) is dropped.
    quint64 _run = 0;
};

} // namespace qm
