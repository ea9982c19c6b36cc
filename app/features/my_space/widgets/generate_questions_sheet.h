#pragma once
// The sheet that sets up question generation for one module of a library course (the sheet
// calls it the topic): question types, how many (1 to 50), a difficulty, diagram questions,
// avoiding what the topic already has, and optionally how many questions each subtopic should
// carry. "Generate" closes it with a GenerateTopicQuestionsInput; the sheet itself sends nothing
// but the read of the module's subtopics it was given.
//
//   auto shown = qm::showGenerateTopicQuestionsSheet(source, module.title);
//   std::optional<qm::GenerateTopicQuestionsInput> input = co_await std::move(shown);
//
// The sheet sends what it shows: a "How many" (or a share) that is empty or outside 1 to 50
// reads "1 to 50" under the field and disables "Generate", so typing 100 never sends an older 10.
//
// Keys: "generate-sheet", "generate-type-MCQ" (-SHORT_ANSWER, -THEORY), "generate-count",
// "generate-count-error", "generate-difficulty", "generate-diagram", "generate-avoid",
// "generate-spread", "generate-subtopics-loading", "generate-subtopics-failed",
// "generate-subtopics-retry", "generate-no-subtopics", "generate-share-<id>", "generate-sum",
// "generate-submit".
#include "app/features/my_space/controllers/hierarchy_controllers.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

using GenerateQuestionsSheetSource = std::function<QCoro::Task<std::vector<TopicSubtopic>>()>;

// The sheet's state, apart from its widgets.
class GenerateQuestionsForm
{
public:
    static constexpr qint64 minCount = 1;
    static constexpr qint64 maxCount = 50;
    static constexpr qint64 initialCount = 20;
    static inline const QString rangeMessage = QStringLiteral("1 to 50");

    // A count as typed: the number when it reads as one from 1 to 50, else none.
    static std::optional<qint64> readCount(const QString& text);
    // The even share of `count` over `subtopics`: count / subtopics rounded down, kept in 1 to 50.
    static qint64 evenShare(qint64 count, qint64 subtopics);

    Rx<std::vector<QString>> types{std::vector<QString>{QStringLiteral("MCQ")}};
    Rx<std::optional<qint64>> count{initialCount}; // none while the field is not a valid count
    Rx<std::optional<QString>> difficulty;
    Rx<bool> diagramBased{false};
    Rx<bool> avoidExisting{true};
    Rx<bool> spread{false};
    Rx<std::vector<TopicSubtopic>> subtopics;
    // Subtopic id -> share, in the order set; a share that is none is not a valid count.
    Rx<std::vector<std::pair<QString, std::optional<qint64>>>> shares;
    Rx<bool> loadingSubtopics{false};
    Rx<bool> subtopicsFailed{false};

    // Selecting adds at the end; deselecting the last selected type does nothing.
    void toggleType(const QString& type);
    // Seeds the shares once, when subtopics came and none were set.
    void setSubtopics(std::vector<TopicSubtopic> list);
    void setShare(const QString& subtopicId, std::optional<qint64> share);
    std::optional<qint64> shareOf(const QString& subtopicId) const;
    // The sum of the valid shares.
    qint64 shareTotal() const;
    // "Adds up to 20." when the shares match the total; else the warning that they differ.
    QString sumLine() const;
    bool sumMatches() const;
    // At least one type, a valid total and, while spreading, every share valid.
    bool canSubmit() const;
    // What "Generate" hands back (none while it cannot be submitted).
    std::optional<GenerateTopicQuestionsInput> input() const;
};

[[nodiscard]] QCoro::Task<std::optional<GenerateTopicQuestionsInput>>
showGenerateTopicQuestionsSheet(GenerateQuestionsSheetSource source, QString topicTitle);

// The sheet, then the module's generation through the controller when it gave an input (and the
// page is still there).
[[nodiscard]] QCoro::Task<> generateAfterSheet(std::weak_ptr<HierarchyLevelController> controller,
                                               QString moduleId, QString topicTitle,
                                               GenerateQuestionsSheetSource source);

class GenerateQuestionsSheet : public QWidget
{
    Q_OBJECT
public:
    GenerateQuestionsSheet(GenerateQuestionsSheetSource source, QString topicTitle,
                           std::function<void(GenerateTopicQuestionsInput)> onGenerate,
                           QWidget* parent = nullptr);

    GenerateQuestionsForm& form() { return *_form; }
    void loadSubtopics();

private:
    void rebuildDistribution();

    std::shared_ptr<GenerateQuestionsForm> _form = std::make_shared<GenerateQuestionsForm>();
    std::shared_ptr<bool> _open = std::make_shared<bool>(true);
    GenerateQuestionsSheetSource _source;
    QWidget* _distribution = nullptr;

public:
    ~GenerateQuestionsSheet() override { *_open = false; }
};

} // namespace qm
