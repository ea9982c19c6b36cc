#pragma once
// The exam format, sufficiency and vetting-courses screens over the screen harness: the demo
// service, the services those screens use pointed at it as one demo account (the staff account
// unless a fixture says otherwise), the feature switches of a box of its own, the application's
// route table without its guards, and the notices read back from the overlay layer. Shots go to
// shots/staff/.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/study_bank/exam_format_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_sufficiency_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "demo_time.h"
#include "question_bank_parts.h"
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/exam_formats_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "staff_screen_rig.h"

#include <QJsonObject>

#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class StaffScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        // The demo counts its dates from its start.
        startScreens(QStringLiteral("staff"), demo::demoStart().toMSecsSinceEpoch());
        keepSwitches(switches());
        signInAs(account());
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<ExamFormatService>(std::make_shared<qm::api::ExamFormatsApi>(transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        auto admin = std::make_shared<qm::api::AdminApi>(transport);
        r.put(std::make_shared<QuestionSufficiencyService>(admin));
        r.put(std::make_shared<DisciplineAdminService>(admin));
        r.put(std::make_shared<QuestionBankService>(questionBankParts(transport, &screen.clock())));
        openAppRoutes([this](std::vector<RouteEntry>& entries) { adjustRoutes(entries); });
    }

    virtual std::string account() const { return demoStaffEmail; }
    // A fixture may stand in its own pages for some routes.
    virtual void adjustRoutes(std::vector<RouteEntry>&) {}
    virtual QJsonObject switches() const
    {
        return QJsonObject{{"difficulty_measure", true}, {"difficulty_review", true}, {"exam_formats", true}};
    }
};

} // namespace qm::test
