#pragma once
// QuestionComposeController: "/home/space/:spaceId/course/:courseId/questions/new", adding
// multiple-choice questions to a course of a class: one at a time by hand, or a whole paste that
// QuestionBlockParser cuts into a queue of questions and passages reviewed and saved one by one.
//
//   c->startBatch(pasted);       // queue at item 0, or false with a notice
//   c->savePassage();            // a passage item: one stimulus, its questions attach to it
//   c->save();                   // one create-question request; on to the next item
//   c->skipQueued();             // nothing sent
//
// One save at a time: save and savePassage return at once while one is being sent. Subtopics
// are applied only while their module is still the chosen one, and similar questions only while
// the trimmed stem is still the one asked about (never after a save). A queued question whose
// topic line picks a module clears the subtopic and loads that module's subtopics, so nothing is
// filed under another module's subtopic. The one text editor of the screen follows `editorEpoch`:
// each time the controller puts text into it, the epoch moves on and `editorCaret` says where
// the caret goes.
#include "app/features/question_bank/question_block_parser.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/module_detail.h"
#include "quillmere_api_client/model/similar_question_dto.h"
#include "quillmere_api_client/model/stimulus_summary_dto.h"
#include "quillmere_api_client/model/subtopic_detail.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class QuestionBankService;
class ServiceRegistry;

enum class ComposeTarget { stem, optionA, optionB, optionC, optionD, explanation };

class QuestionComposeController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<ContentHierarchyService> hierarchy;
        std::function<void()> back;
        // A notice: true for success, false for an error. Default: NoticeService.
        std::function<void(bool, const QString&)> notice;
        static Deps fromRegistry(ServiceRegistry& registry, std::function<void()> back);
    };

    struct PassageText
    {
        QString content;
        std::optional<QString> title;
    };

    QuestionComposeController(Deps deps, std::optional<QString> spaceId, std::optional<QString> courseId);

    const std::optional<QString> spaceId;
    const std::optional<QString> courseId;

    Rx<ComposeTarget> target{ComposeTarget::stem};
    Rx<QString> stem{QString()};
    Rx<QString> explanation{QString()};
    Rx<std::vector<QString>> options{std::vector<QString>(4)};
    Rx<std::optional<int>> correctIndex{std::nullopt};
    Rx<std::vector<qm::api::ModuleDetail>> modules{{}};
    Rx<std::vector<qm::api::SubtopicDetail>> subtopics{{}};
    Rx<std::optional<QString>> moduleId{std::nullopt};
    Rx<std::optional<QString>> subtopicId{std::nullopt};
    Rx<bool> proposeToLibrary{false};
    Rx<bool> courseIsLibrary{false};
    Rx<std::vector<ParsedQuestion>> queue{{}};
    Rx<std::vector<ParseFailure>> failures{{}};
    Rx<std::optional<QString>> stimulusId{std::nullopt};
    Rx<std::optional<qint64>> stimulusPosition{std::nullopt};
    Rx<std::optional<QString>> passageTitle{std::nullopt};
    Rx<std::optional<QString>> passageContent{std::nullopt};
    Rx<std::vector<qm::api::StimulusSummaryDto>> passages{{}};
    Rx<int> queueIndex{-1};
    Rx<std::vector<qm::api::SimilarQuestionDto>> similar{{}};
    Rx<bool> loading{false};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error{std::nullopt};
    // Moves on each time the controller puts text into the editor.
    Rx<quint64> editorEpoch{0};

    Computed<bool> hasQueue;
    Computed<QString> queueLabel;
    Computed<bool> currentIsPassage;
    Computed<bool> currentNeedsPassage;
    Computed<QString> currentText;
    Computed<std::optional<QString>> blocker;

    void onInit() override;

    [[nodiscard]] Job<> loadHierarchy();
    [[nodiscard]] Job<> loadPassages();

    void selectTarget(ComposeTarget part);
    void setCurrentText(const QString& text);
    // Replaces [start, end) of the current part (a bound below 0: the text's end) by the
    // snippet; the caret lands `back` characters before the snippet's end.
    void insertSnippet(const QString& snippet, int back, int start = -1, int end = -1);
    void markCorrect(int index);
    [[nodiscard]] Job<> selectModule(std::optional<QString> id);
    void setSubtopic(std::optional<QString> id) { subtopicId.set(std::move(id)); }
    [[nodiscard]] Job<> checkForDuplicates();

    [[nodiscard]] Job<> choosePassage(std::optional<QString> id);
    [[nodiscard]] Job<bool> writeNewPassage(QString content, std::optional<QString> title);

    bool startBatch(const QString& text);
    [[nodiscard]] Job<> savePassage();
    void skipQueued();
    void cancelBatch();
    [[nodiscard]] Job<> save();
    void cancel();

    int editorCaret() const { return _caret; }
    const QHash<QString, QString>& savedPassageIds() const { return _savedPassageIds; }
    static QString labelOf(ComposeTarget part);
    static QString textOf(const std::vector<QString>& options, ComposeTarget part, const QString& stem,
                          const QString& explanation);

private:
    void loadFromQueue();
    void advanceOrFinish();
    void resetForNext(bool keepPassage = false);
    void clearPassage();
    void putEditor(int caret);
    void notify(bool ok, const QString& message);
    [[nodiscard]] Job<> loadSubtopics(QString moduleId);

    Deps _deps;
    QHash<QString, QString> _savedPassageIds;
    QHash<QString, PassageText> _passageTexts;
    int _caret = 0;
    quint64 _resets = 0; // moves on with each save that clears the question
};

} // namespace qm
