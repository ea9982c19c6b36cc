#pragma once
// TestCreateController: the page "/home/test/create", on which a user builds a test from one
// content scope. It holds the form's choices, asks the server what the chosen scope and filters
// yield (the scope preview), learns from the entered group what the user may do there (group
// tests, daily tests, exams, question sources), and on submit either creates the test at once or
// hands a CuratedTestDraft to the question chooser.
//
//   auto c = std::make_shared<qm::TestCreateController>(TestCreateController::Deps::fromRegistry(...));
//   c->setScope(u"MODULE"_s, moduleId, u"Module: Waves"_s, spaceId);   // runs a preview
//   c->createTest(std::nullopt, u"Waves quiz"_s);
//
// The preview runs on every change of the scope id and the filters, and 400 ms after the last
// change of the count while the mix controls or the hidden counts are on (on the injected
// clock). Previews may overlap: an answer, or a failure, is applied only while the scope and the
// requested count still equal what was sent. A test is created once: after a creation succeeded
// the form stays busy and the creation pages give way to the new test's page.
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/test_models.h"
#include "app/features/tests/scope/test_scope_picker.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/difficulty_mix.h"
#include "quillmere_api_client/model/group_detail.h"
#include "quillmere_api_client/model/source_option.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class ServiceRegistry;

class TestCreateController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds countQuiet{400};
    static constexpr qint64 defaultCount = 10;
    static inline const QString blend = QStringLiteral("BLEND");
    static inline const QString courseType = QStringLiteral("COURSE");
    static inline const QString pickScopeMessage = QStringLiteral("Pick a scope to build the test from.");
    static inline const QString needTitleMessage = QStringLiteral("Give the test a title.");
    static inline const QString endPassedMessage =
        QStringLiteral("That end time has already passed. Pick a later one.");
    static inline const QString noCoordinatorMessage =
        QStringLiteral("This group has no coordinator yet, so nobody can set a shared test. Appoint one "
                       "from Members, then try again.");
    static inline const QString allAttemptedMessage = QStringLiteral(
        "Every question in this scope has already been attempted by a member, so no fair set is left. "
        "Generate more questions, widen the scope, or turn off \"only questions no member has seen\".");

    // The group's course: what a daily test is scoped to when nothing else was picked.
    struct DailyCourse
    {
        std::optional<QString> courseId;
        QString spaceId;
        std::optional<QString> title;
    };

    struct Deps
    {
        std::function<QCoro::Task<ScopePreview>(ScopePreviewQuery)> preview;
        std::function<QCoro::Task<QString>(ScopedTestDraft)> createScoped;
        std::function<QCoro::Task<QString>(GroupTestDraft)> createGroup;
        // The id of the current space (the entered group's, else the personal one).
        std::function<QCoro::Task<QString>()> mySpaceId;
        // Empty without a groups service.
        std::function<QCoro::Task<qm::api::GroupDetail>(QString)> getGroup;
        // The entered group: its id, space and name; none outside a group space. Read inside a
        // binding it is followed.
        std::function<std::optional<ActiveGroupContext>()> activeGroup;
        // A feature switch; empty without a switch service.
        std::function<bool(const QString&)> flag;
        // Now on the server's clock (the device's without a server clock).
        std::function<QDateTime()> serverNow;
        std::function<void(const QString& testId)> openTest;
        std::function<void(const CuratedTestDraft&)> openChooser;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    // `arguments`: a string-keyed map with "scopeSpaceId", "scopeType", "scopeId", "scopeLabel".
    TestCreateController(Deps deps, QVariant arguments = {});

private:
    Deps _deps; // first: the computed values below read it
    QVariantMap _arguments;
    std::optional<DailyCourse> _dailyCourse;

public:
    Rx<bool> creating{false};
    Rx<bool> created{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<QString>> scopeType{std::nullopt};
    Rx<std::optional<QString>> scopeId{std::nullopt};
    Rx<std::optional<QString>> scopeLabel{std::nullopt};
    Rx<std::optional<QString>> scopeSpaceId{std::nullopt};
    Rx<std::optional<qint64>> availableQuestions{std::nullopt};
    Rx<std::optional<qint64>> newForYou{std::nullopt};
    Rx<std::optional<bool>> enough{std::nullopt};
    Rx<std::optional<qm::api::DifficultyMix>> mix{std::nullopt};
    Rx<std::vector<qm::api::SourceOption>> sources;
    Rx<QString> sourceMode{blend};
    Rx<qint64> count{defaultCount};
    Rx<QSet<QString>> difficulties;
    Rx<QSet<QString>> questionTypes{QSet<QString>{QStringLiteral("MCQ")}};
    Rx<bool> includeUnvetted{false};
    Rx<bool> revealAnswers{true};
    Rx<std::optional<int>> timeLimitMinutes{std::nullopt};
    Rx<bool> forGroup{false};
    Rx<bool> excludeAttemptedByMembers{false};
    Rx<bool> perStudent{false};
    Rx<bool> chooseQuestions{false};
    Rx<bool> reviewAfterClose{false};
    Rx<bool> shuffleOptions{false};
    Rx<bool> exam{false};
    Rx<bool> examAlso{false};
    Rx<bool> examRights{false};
    Rx<bool> canPickSource{false};
    Rx<bool> seatForAnotherCourse{false};
    Rx<bool> canRunDailyTests{false};
    Rx<bool> daily{false};
    Rx<std::optional<QDateTime>> endsAt{std::nullopt};
    // The current space's id once asked for (the composer's space); empty text: it has none.
    Rx<std::optional<QString>> currentSpaceId{std::nullopt};

    using PickScope = std::function<QCoro::Task<std::optional<TestScopeSelection>>(TestScopePickerInputs)>;

    // Derived (they read what they depend on, so bindings follow them).
    bool inGroupSpace() const;
    std::optional<QString> groupName() const;
    bool mixControlsOn() const;
    bool hideCountsOn() const;
    bool dailyAvailable() const;
    bool isDaily() const;
    bool examAvailable() const;
    std::optional<QString> kind() const;
    std::optional<QString> examPool() const;
    bool showSourceRow() const;
    std::optional<QString> sourceModeToSend() const;
    bool paperOptionsAvailable() const;
    bool canSubmit() const;
    bool choosesQuestions() const;
    std::optional<QString> balancedLine() const;
    std::optional<qint64> sharedPercent() const;
    const std::optional<DailyCourse>& dailyCourse() const { return _dailyCourse; }

    void onInit() override;

    void setScope(const QString& type, const QString& id, const QString& label, const QString& spaceId);
    void toggleQuestionType(const QString& type);
    void toggleDifficulty(const QString& band);
    void setPerStudent(bool on) { perStudent.set(on); }
    void setChooseQuestions(bool on);
    void setDaily(bool on);
    void setEndsAt(std::optional<QDateTime> time);
    bool selectSource(const QString& mode);

    void createTest(std::optional<QString> description, QString title)
    {
        launch(runCreateTest(std::move(description), std::move(title)));
    }
    void openChooser(std::optional<QString> description, const QString& title);
    // Asks for the current space, then opens the picker on it, starting in the scope's space
    // (named after the group) and, for a course scope, at that course; a pick becomes the scope.
    void pickScope(PickScope picker) { launch(runPickScope(std::move(picker))); }
    void loadCurrentSpace() { launch(runLoadCurrentSpace()); }
    // Opens the date-and-time picker at the current end; a picked time becomes the end.
    using PickTime = std::function<QCoro::Task<std::optional<QDateTime>>(std::optional<QDateTime>)>;
    void pickEndsAt(PickTime picker) { launch(runPickEndsAt(std::move(picker))); }
    [[nodiscard]] Job<> runPickEndsAt(PickTime picker);
    [[nodiscard]] Job<> runPickScope(PickScope picker);
    [[nodiscard]] Job<> runLoadCurrentSpace();

    [[nodiscard]] Job<> runCreateTest(std::optional<QString> description, QString title);
    [[nodiscard]] Job<> refreshScopeCount();
    [[nodiscard]] Job<> loadExamRights();

private:
    bool flagOn(const QString& name) const;
    void clearPreview();
    void clearSources();
    void applyInitialScope();
    QString groupAwareError(std::exception_ptr failure) const;
    std::optional<QString> untrackedGroupName() const;
};

} // namespace qm
