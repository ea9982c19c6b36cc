#pragma once
// The bindings of the question-quality screens:
//   "/home/sme/queue"                                   SmeQueueController (?questionId, read only
//                                                       while ruling by option is on)
//   "/home/admin/difficulty"                            DifficultyReportController
//   "/home/admin/library-course/:courseId/explanations" ExplanationsController ("librarySpaceId",
//                                                       "title"), tag courseId
//   "/home/admin/library-course/:courseId/promotions"   PromotionQueueController, tag courseId
//   "/home/admin/question-removals"                     QuestionRemovalsController
#include "platform/state/binding.h"

namespace qm {

#define QM_QUALITY_BINDING(Name)                                                                             \
    class Name : public Binding                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        void dependencies(const RouteContext& route) override;                                               \
    };

QM_QUALITY_BINDING(SmeQueueBinding)
QM_QUALITY_BINDING(DifficultyReportBinding)
QM_QUALITY_BINDING(ExplanationsBinding)
QM_QUALITY_BINDING(PromotionQueueBinding)
QM_QUALITY_BINDING(QuestionRemovalsBinding)

#undef QM_QUALITY_BINDING

} // namespace qm
