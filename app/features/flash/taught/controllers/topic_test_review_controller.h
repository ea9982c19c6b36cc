#pragma once
// TopicTestReviewController: a tutor's read-through of one topic test drawn for a class
// ("/home/flash/taught/:spaceId/topic-tests/:topicTestId/review"): the paper's questions with
// their answers and filing, and a summary of how it covers the topic. Approving the paper and
// changing its questions go through the taught-topics page of the same space beneath it, so
// both pages show the same state; without that page the review only reads.
//
//   auto c = std::make_shared<qm::TopicTestReviewController>(deps);
//   c->review();                       // the loaded review, none at first
//   c->canApprove();                   // rules over the review, the handed test and the taught page
//   c->launch(c->approve());           // one action at a time; the review reloads afterwards
//
// A failed first load shows its message (with Retry); a failed reload keeps the shown review
// and reports the message as a notice. The actions report their own outcomes through the
// taught-topics page. Every step after an await runs only while the page is open (a Job).
// UI thread only.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_class_topic_test_dto.h"
#include "quillmere_api_client/model/flash_topic_test_review_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class FlashTaughtController;

class TopicTestReviewController : public Controller
{
    Q_OBJECT
public:
    using FlashClassTopicTestDto = qm::api::FlashClassTopicTestDto;
    using FlashTopicTestReviewDto = qm::api::FlashTopicTestReviewDto;

    static inline const QString approving = QStringLiteral("approve");
    static inline const QString changing = QStringLiteral("change");
    static inline const QString unreadable = QStringLiteral("This paper could not be read.");

    struct Deps
    {
        QString spaceId;
        QString topicTestId;
        std::optional<FlashClassTopicTestDto> test; // handed by the taught-topics page
        std::optional<QString> courseTitle;
        std::shared_ptr<FlashTaughtController> taught; // none: the review only reads
        std::function<QCoro::Task<FlashTopicTestReviewDto>(QString spaceId, QString topicTestId)> fetch;
        std::function<void(const QString&)> noticeError; // NoticeService by default
    };

    explicit TopicTestReviewController(Deps deps);
    ~TopicTestReviewController() override;

private:
    Deps _deps;

public:
    const QString spaceId;
    const QString topicTestId;
    const std::optional<FlashClassTopicTestDto> handedTest;
    const std::optional<QString> courseTitle;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<FlashTopicTestReviewDto>> review{std::nullopt};
    Rx<std::optional<QString>> acting{std::nullopt};

    void onInit() override;

    // The taught-topics page's current copy of the test, else the handed one.
    std::optional<FlashClassTopicTestDto> test() const;
    bool hasTaughtPage() const { return bool(_deps.taught); }
    bool canApprove() const;
    bool canChangeQuestions() const;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> approve();
    [[nodiscard]] Job<> changeQuestions();

private:
    [[nodiscard]] Job<> act(QString action);
};

} // namespace qm
