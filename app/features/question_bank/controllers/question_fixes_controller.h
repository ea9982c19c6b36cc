#pragma once
// QuestionFixesController: "/home/question-fixes", the question fixes waiting for the signed-in
// approver (and, with the switch "fix_review_actions", the fixes an approver returned to their
// author): paging by 20, a decision per scope ("LIBRARY" for every class, "SCHOOL" for the class
// only), rejecting back into vetting with a note, accepting a returned fix, editing one.
//
//   c->launch(c->decide(fix, true, u"LIBRARY"_s));   // one decision per fix at a time
//   c->launch(c->loadMore());                        // appends the next page, no doubles
//
// A reload begun while a read is on its way wins: the older first page or further page is
// dropped when it answers.
//
// The sentences the cards show are static helpers, so they are tested without a screen.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_fix_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QuestionBankService;
class ServiceRegistry;

// The switch "fix_review_actions"; false without a switch service.
bool fixReviewActionsEnabled(ServiceRegistry* registry);

class QuestionFixesController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 20;
    using OpenForResult = std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)>;

    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        bool fixReviewActions = false;
        FeatureSwitch tutorFirstDisputes; // read on every ask
        OpenForResult openForResult;
        std::function<void(bool, const QString&)> notice; // default: NoticeService
        static Deps fromRegistry(ServiceRegistry& registry, OpenForResult open);
    };

    explicit QuestionFixesController(Deps deps);

    const bool fixReviewActions;
    const FeatureSwitch tutorFirstDisputes;
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::QuestionFixDto>> fixes{{}};
    Rx<qint64> total{0};
    Rx<QSet<QString>> busy{{}};

    void onInit() override { launch(load()); }
    [[nodiscard]] Job<> load();
    bool hasMore() const;
    [[nodiscard]] Job<> loadMore();
    [[nodiscard]] Job<> decide(qm::api::QuestionFixDto fix, bool approve, QString scope);
    [[nodiscard]] Job<> reject(qm::api::QuestionFixDto fix, QString note, QString scope);
    [[nodiscard]] Job<> accept(qm::api::QuestionFixDto fix);
    [[nodiscard]] Job<> edit(qm::api::QuestionFixDto fix);
    bool isBusy(const qm::api::QuestionFixDto& fix) const;

    static QString outcome(bool approve, const QString& scope);
    static QString questionName(const qm::api::QuestionFixDto& fix);
    static QString answeredLine(const qm::api::QuestionFixDto& fix);
    static QString studentsLabel(const qm::api::QuestionFixDto& fix);
    static std::optional<QString> keyLetterOf(const std::optional<qm::api::QuestionFixContent>& content);
    static QString disputeBanner(const qm::api::QuestionFixDto& fix);
    static QString disputeFooter(const qm::api::QuestionFixDto& fix);
    static QString scopeOfReturned(const qm::api::QuestionFixDto& fix);

private:
    [[nodiscard]] Job<> decideWith(qm::api::QuestionFixDto fix, bool approve, QString message, QString scope,
                                   std::optional<QString> note, std::optional<bool> returnToVetting);
    void notify(bool ok, const QString& message);
    Deps _deps;
    quint64 _lists = 0; // reads of the first page begun (a later page belongs to the last)
};

} // namespace qm
