#pragma once
// CohortController: "/home/study-plan/:planId/cohort", how a class is getting on with a class
// study plan: its topics hardest first and a matrix of members against topics, counted with
// practice ("ALL") or graded tests only ("GATE"). Only the newest load writes; a failed switch
// of view puts the view back, so the heading always names the view of the numbers shown. A
// refusal (403) gets a page of its own.
//
//   CohortController c(service, u"plan-1"_s);
//   c.setView(u"GATE"_s);
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/cohort_dto.h"

#include <memory>
#include <optional>

namespace qm {

class GuidedStudyService;

class CohortController : public Controller
{
    Q_OBJECT
public:
    static inline const QString allView = QStringLiteral("ALL");
    static inline const QString gateView = QStringLiteral("GATE");

    CohortController(std::shared_ptr<GuidedStudyService> service, QString planId);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<bool> refused{false};
    Rx<std::optional<qm::api::CohortDto>> cohort;
    Rx<QString> view{allView};
    // The view the cohort shown was counted in.
    Rx<QString> shownView{allView};

    Computed<bool> isGateView{[this] { return view() == gateView; }};

    void onInit() override;
    void load();
    void setView(const QString& next);

private:
    Job<> loadJob(int generation, QString wanted, QString previous);

    std::shared_ptr<GuidedStudyService> _service;
    QString _planId;
    int _generation = 0;
};

// Fixed forms that round halves up: 87.5 gives "88", 2.25 with one decimal gives "2.3".
QString cohortWhole(double value);
QString cohortOneDecimal(double value);

} // namespace qm
