#pragma once
// CustomFlashController: custom Flash for one course ("/home/flash/:spaceId/:courseId/custom"):
// an extra session beside today's Flash over the whole subject, ticked topics or one subtopic
// of one topic, at a chosen difficulty and with 5, 10 or 20 questions.
//
//   auto custom = std::make_shared<qm::CustomFlashController>(qm::CustomFlashController::Inputs{
//       .spaceId = space, .courseId = course, .statesOn = true, .flash = flash, .hierarchy = tree});
//   custom->setMode(u"TOPICS"_s);
//   custom->toggleTopic(u"topic-forces"_s);
//   custom->start();                  // the session in the player, on top of this page
//
// A fresh page chooses "WHOLE", "ANY" and 10. Values outside the offered ones are ignored and
// the previous choice stays; "SUBTOPIC" is offered only with the content hierarchy service.
// Switching mode keeps every other choice; only the chosen mode's choices are sent.
//
// The topic list is the course's topic states, paged as on the topic states page. The
// subtopics of the topic chosen in "SUBTOPIC" mode are matched against the topic still chosen
// when they arrive, so a slow answer never overwrites a later choice. One start at a time
// (`starting`); every wait is bound to the controller, so an answer that arrives after the
// page closed opens nothing and shows nothing. The "flash_topic_states" switch is read once.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/flash/flash_service.h"
#include "app/features/flash/topics/flash_topic_pages.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_topic_state_dto.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;

class CustomFlashController : public Controller
{
    Q_OBJECT
public:
    static inline const QString modeWhole = QStringLiteral("WHOLE");
    static inline const QString modeTopics = QStringLiteral("TOPICS");
    static inline const QString modeSubtopic = QStringLiteral("SUBTOPIC");
    static inline const QString anyDifficulty = QStringLiteral("ANY");
    static inline const QStringList difficulties{
        QStringLiteral("ANY"), QStringLiteral("EASY"), QStringLiteral("MEDIUM"), QStringLiteral("HARD")};
    static inline const std::vector<qint64> counts{5, 10, 20};
    static constexpr qint64 defaultCount = 10;

    struct Inputs
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> routeTitle;
        bool statesOn = false;
        std::shared_ptr<FlashService> flash;
        std::shared_ptr<ContentHierarchyService> hierarchy; // none: no "One subtopic"
        Navigator* navigator = nullptr;                     // none: the installed one
    };

    explicit CustomFlashController(Inputs inputs);

    const QString& spaceId() const { return _in.spaceId; }
    const QString& courseId() const { return _in.courseId; }
    const std::optional<QString>& routeTitle() const { return _in.routeTitle; }
    bool statesOn() const { return _in.statesOn; }
    bool offersSubtopic() const { return bool(_in.hierarchy); }

    // The topic list.
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::FlashTopicStateDto>> states;
    Rx<bool> loadingMore{false};
    Rx<qint64> page{0};
    Rx<qint64> totalPages{1};

    // The choices.
    Rx<QString> mode{modeWhole};
    Rx<QStringList> chosenTopics; // in the order of choosing
    Rx<std::optional<QString>> subtopicTopic{std::nullopt};
    Rx<std::vector<qm::api::SubtopicDetail>> subtopics;
    Rx<bool> subtopicsLoading{false};
    Rx<std::optional<QString>> subtopicsError{std::nullopt};
    Rx<std::optional<QString>> chosenSubtopic{std::nullopt};
    Rx<QString> difficulty{anyDifficulty};
    Rx<qint64> count{defaultCount};
    Rx<bool> starting{false};

    Computed<bool> canStart;
    Computed<QString> startLabel;

    bool hasMore() const { return page() + 1 < totalPages(); }

    void onInit() override;

    void load();
    void loadMore();
    void setMode(const QString& value);
    void setDifficulty(const QString& value);
    void setCount(qint64 value);
    void toggleTopic(const QString& topicId);
    void chooseSubtopicTopic(const QString& topicId);
    void chooseSubtopic(const QString& subtopicId);
    void openPicker();
    void start();

private:
    flashpages::Pages<qm::api::FlashTopicStateDto> pages();
    [[nodiscard]] Job<> runLoad();
    [[nodiscard]] Job<> runLoadMore();
    [[nodiscard]] Job<> runSubtopics(QString topicId);
    [[nodiscard]] Job<> runStart(std::vector<QString> topicIds, std::optional<QString> subtopicId,
                                 QString chosenDifficulty, qint64 chosenCount);

    Inputs _in;
    // Rises with every first-page load: an answer of an older run (a first page, or a next page
    // asked for before the list was read afresh) is dropped.
    quint64 _run = 0;
};

} // namespace qm
