#pragma once
// ChooseTestQuestionsController: the page "/home/choose-test-questions" over a CuratedTestDraft.
// It holds the paper being put together (chosen, in paper order), asks the server to suggest a
// whole paper, one more question or a swap, browses the scope's candidates 50 at a time, and
// creates the test with exactly the chosen questions in that order, or, when the draft names a
// test, replaces that test's questions and hands the updated test back.
//
//   auto c = std::make_shared<qm::ChooseTestQuestionsController>(draft, Deps::fromRegistry(...));
//   c->swap(2);            // the third question makes way for a new suggestion
//   c->create();           // once created, the creation pages give way to the new test
//
// Suggesting, browsing and creating each run one at a time (their flags refuse re-entry). A test
// is created once: after a creation succeeded `created` stays on, so canCreate stays false even
// when the page is still shown. A failed suggestion or creation shows its mapped message as
// `error`; a failed candidates page is an error notice and keeps what was loaded.
#include "app/core/http/page_decoding.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/test_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_suggestions_dto.h"
#include "quillmere_api_client/model/suggested_question_dto.h"
#include "quillmere_api_client/model/test_detail.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class ServiceRegistry;

class ChooseTestQuestionsController : public Controller
{
    Q_OBJECT
public:
    static inline const QString everyQuestionListed =
        QStringLiteral("Every question in this topic is already on the list.");
    static inline const QString nothingToSwap =
        QStringLiteral("No other questions in this topic to swap in.");
    static constexpr qint64 candidatesPageSize = 50;

    struct Deps
    {
        std::function<QCoro::Task<qm::api::QuestionSuggestionsDto>(SuggestQuery)> suggest;
        std::function<QCoro::Task<DecodedPage<qm::api::SuggestedQuestionDto>>(CandidatesQuery)> candidates;
        std::function<QCoro::Task<QString>(CuratedGroupTestDraft)> createCurated;
        std::function<QCoro::Task<qm::api::TestDetail>(QString, std::vector<QString>)> replaceQuestions;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> error;
        // The new test's page in place of the creation pages.
        std::function<void(const QString& testId)> openCreated;
        // Closes the page with the updated test.
        std::function<void(const qm::api::TestDetail&)> closeWith;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    ChooseTestQuestionsController(CuratedTestDraft draft, Deps deps);

private:
    CuratedTestDraft _draft; // first: the computed values below read it as they are built
    Deps _deps;
    qint64 _candidatesPage = 0;

public:
    const CuratedTestDraft& draft() const { return _draft; }

    Rx<std::vector<ChosenQuestion>> chosen;
    Rx<std::optional<qint64>> available{std::nullopt};
    Rx<bool> taughtOnly{false};
    Rx<bool> suggesting{false};
    Rx<bool> creating{false};
    Rx<bool> created{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<ChosenQuestion>> candidates;
    Rx<bool> browsing{false};
    Rx<bool> moreCandidates{false};

    Computed<bool> canCreate;
    Computed<std::optional<qint64>> shortPaperSize;
    Computed<bool> nothingTaught;
    bool canSuggest() const { return _draft.hasScope(); }
    bool editing() const { return _draft.testId.has_value(); }

    void onInit() override;

    void suggestAll() { launch(runSuggestAll()); }
    void suggestOneMore() { launch(runSuggestOneMore()); }
    void swap(int index) { launch(runSwap(index)); }
    void loadBrowse(bool more = false) { launch(runBrowse(more)); }
    void create() { launch(runCreate()); }

    void add(const ChosenQuestion& question);
    bool isChosen(const QString& id) const;
    // Removes the chosen question with that id (the candidates sheet's untick).
    void removeId(const QString& id);
    void remove(int index);
    void moveUp(int index);
    void moveDown(int index);
    void clear();
    // The question's history: taught, used in, first attempts, joined with " · "; none when empty.
    std::optional<QString> statsLine(const ChosenQuestion& question) const;

    [[nodiscard]] Job<> runSuggestAll();
    [[nodiscard]] Job<> runSuggestOneMore();
    [[nodiscard]] Job<> runSwap(int index);
    [[nodiscard]] Job<> runBrowse(bool more);
    [[nodiscard]] Job<> runCreate();

private:
    [[nodiscard]] Job<std::optional<std::vector<ChosenQuestion>>> suggest(qint64 count,
                                                                          std::vector<QString> leaveOut);
    std::vector<QString> chosenIds() const;
    QDateTime now() const;
};

} // namespace qm
