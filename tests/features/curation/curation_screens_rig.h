#pragma once
// The curation screens over the screen harness: the demo service, the services the editor and
// the filing queue use pointed at it as the staff account, the application's routes without
// their guards, and the notices read back from the overlay layer. Shots go to shots/curation/.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/library_admin/curation_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "question_bank_parts.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/subtopics_api.h"
#include "staff_screen_rig.h"

#include <QTest>

#include <memory>

namespace qm::test {

class CurationScreens : public StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("curation"), std::nullopt);
        signInAs(demoStaffEmail);
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<CurationService>(std::make_shared<qm::api::CurationsApi>(transport)));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        r.put(std::make_shared<QuestionBankService>(questionBankParts(transport, &screen.clock())));
        r.put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport)));
        openAppRoutes();
    }

    // The named child of a visible widget (a row's own tick, say).
    template <class W = QWidget>
    W* inside(const QString& parentName, const QString& childName = {})
    {
        QWidget* parent = screen.find(parentName);
        if (!parent) return nullptr;
        for (W* child : parent->findChildren<W*>())
            if ((childName.isEmpty() || child->objectName() == childName) && child->isVisible()) return child;
        return nullptr;
    }
    bool clickInside(const QString& parentName, const QString& childName)
    {
        QWidget* target = inside(parentName, childName);
        if (!target || !target->isEnabled()) return false;
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
        screen.settle();
        return true;
    }
};

} // namespace qm::test
