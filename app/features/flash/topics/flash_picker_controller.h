#pragma once
// FlashPickerController: what one course's flash session covers
// ("/home/flash/:spaceId/:courseId/pick"): the whole course (everything taught so far, when the
// course is restricted to taught topics) or a single topic. Choosing starts a session of 5
// questions at once and opens it in the player on top of the picker.
//
//   auto picker = std::make_shared<qm::FlashPickerController>(qm::FlashPickerController::Inputs{
//       .spaceId = space, .courseId = course, .followSourceMode = true, .flash = flash});
//   picker->startWholeCourse();      // `starting` is "*" until the session has started
//   picker->startTopic(topic);       // `starting` is the topic's id
//
// With "test_mix_controls" on (`followSourceMode`), a session asks for the source mode
// remembered for this space and course ("BLEND" when none), and a whole-course session
// remembers the source mode the service used; with it off no source mode is sent and the
// remembered one is left alone. A topic session remembers its topic; a whole-course session
// forgets the remembered topic. One start at a time; every wait is bound to the controller, so
// an answer that arrives after the page closed opens nothing, remembers nothing and shows
// nothing. A session the service starts without its ids counts as refused. The two switches are
// read once, when the binding makes the controller.
#include "app/core/flash/flash_service.h"
#include "app/features/flash/topics/flash_topic_pages.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_topic_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;

class FlashPickerController : public Controller
{
    Q_OBJECT
public:
    static inline const QString startingWhole = QStringLiteral("*");

    struct Inputs
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> routeTitle;
        bool followSourceMode = false; // "test_mix_controls"
        bool hideCounts = false;       // "hide_question_counts"
        std::shared_ptr<FlashService> flash;
        Navigator* navigator = nullptr; // none: the installed one
    };

    explicit FlashPickerController(Inputs inputs);

    const QString& spaceId() const { return _in.spaceId; }
    const QString& courseId() const { return _in.courseId; }
    const std::optional<QString>& routeTitle() const { return _in.routeTitle; }
    bool followSourceMode() const { return _in.followSourceMode; }
    bool hideCounts() const { return _in.hideCounts; }

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::FlashTopicDto>> topics;
    Rx<qint64> wholeCourseQuestions{0};
    Rx<bool> restricted{false};
    Rx<qint64> page{0};
    Rx<qint64> totalPages{1};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> starting{std::nullopt};

    Computed<bool> isEmpty;

    bool hasMore() const { return page() + 1 < totalPages(); }
    // "1 question", else the count and " questions".
    static QString questions(qint64 count);
    // The subtitles of the choices (empty: none).
    QString wholeCourseSubtitle() const;
    QString topicSubtitle(const qm::api::FlashTopicDto& topic) const;

    void onInit() override;

    void load();
    void loadMore();
    void startWholeCourse();
    void startTopic(const qm::api::FlashTopicDto& topic);

private:
    void startWith(const QString& marker, std::optional<QString> topicId);
    flashpages::Pages<qm::api::FlashTopicDto> pages();
    [[nodiscard]] Job<> runLoad();
    [[nodiscard]] Job<> runLoadMore();
    [[nodiscard]] Job<> runStart(std::optional<QString> topicId);

    Inputs _in;
    // Rises with every first-page load: an answer of an older run (a first page, or a next page
    // asked for before the list was read afresh) is dropped.
    quint64 _run = 0;
};

} // namespace qm
