#pragma once
// The bindings of the question bank screens:
//   "/home/space/:spaceId/course/:courseId/questions/new"   QuestionComposeController
//   "/home/space/:spaceId/course/:courseId/questions"       QuestionBrowseController
//   ".../questions/coverage"                                QuestionCoverageController
//   "/home/resource/:resourceId"                            ResourceDetailController, BankStatusController,
//                                                           ParseSummaryController, tag resourceId
//   "/home/resource/:resourceId/questions"                  QuestionBankListController, tag resourceId
//   "/home/questions/:questionId" (?spaceId)                QuestionDetailController, tag questionId
//   "/home/question-fixes"                                  QuestionFixesController
//   "/home/question-fixes/:fixId/edit"                      QuestionFixEditController (the fix as
//                                                           argument), tag fixId
#include "platform/state/binding.h"

namespace qm {

#define QM_QUESTION_BANK_BINDING(Name)                                                                       \
    class Name : public Binding                                                                              \
    {                                                                                                        \
    public:                                                                                                  \
        void dependencies(const RouteContext& route) override;                                               \
    };

QM_QUESTION_BANK_BINDING(QuestionComposeBinding)
QM_QUESTION_BANK_BINDING(QuestionBrowseBinding)
QM_QUESTION_BANK_BINDING(QuestionCoverageBinding)
QM_QUESTION_BANK_BINDING(ResourceDetailBinding)
QM_QUESTION_BANK_BINDING(QuestionBankListBinding)
QM_QUESTION_BANK_BINDING(QuestionDetailBinding)
QM_QUESTION_BANK_BINDING(QuestionFixesBinding)
QM_QUESTION_BANK_BINDING(QuestionFixEditBinding)

#undef QM_QUESTION_BANK_BINDING

} // namespace qm
