#pragma once
// The bindings of the progress screens:
//   "/home/analytics"                                  ProgressController, kept alive
//   "/home/analytics/coverage"                         AnalyticsController ("spaceId", "title", "aggregate")
//   "/home/analytics/class-test/:testId"               ClassTestResultsController ("title", "spaceLabel"), tag testId
//   ".../class-test/:testId/paper/:attemptId"          StudentPaperController ("name", "attempts"), tag attemptId
//   ".../class-test/:testId/question/:questionId"      QuestionChoicesController ("basis", "number", "stem"),
//                                                      tag questionId
//   "/home/space/:spaceId/score-changes"               ClassScoreChangesController (?keyChangeId), tag spaceId
//   "/home/admin/key-changes"                          KeyChangesController
#include "platform/state/binding.h"

namespace qm {

#define QM_PROGRESS_BINDING(Name)                                                                            \
    class Name : public Binding                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        void dependencies(const RouteContext& route) override;                                               \
    };

QM_PROGRESS_BINDING(ProgressBinding)
QM_PROGRESS_BINDING(AnalyticsBinding)
QM_PROGRESS_BINDING(ClassTestResultsBinding)
QM_PROGRESS_BINDING(StudentPaperBinding)
QM_PROGRESS_BINDING(QuestionChoicesBinding)
QM_PROGRESS_BINDING(ClassScoreChangesBinding)
QM_PROGRESS_BINDING(KeyChangesBinding)

#undef QM_PROGRESS_BINDING

} // namespace qm
