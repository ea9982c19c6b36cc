#pragma once
// The bindings of the guided-study pages:
//   "/home/study-plan/:planId"                  StudyPlanDashboardController, tagged with its page
//   "/home/study-plan/:planId/topic/:itemId"    StudyItemDetailController, tagged with its page
//   "/home/study-plan/:planId/cohort"           CohortController, tagged with its page
//   "/home/study-plan/create"                   StudyPlanWizardController ("spaceId", "courseId" or "planId")
//   "/home/study-plan/:planId/topic/:itemId/gate"  StudyGateController, tagged with its page
// (the study feed's shared controller, which the pages that show the "My study plans" section
// register in their own bindings, is in app/core/shared_ui/study_feed_binding.h).
#include "platform/state/binding.h"

#include <QString>

namespace qm {

class ServiceRegistry;

// The tag of a guided-study page's controller.
QString studyPageTag(const RouteContext& route);

class StudyPlanDashboardBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class StudyItemDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class CohortBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class StudyPlanWizardBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

class StudyGateBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
