#include "app/core/test_review/paper_questions.h"

namespace qm {

std::vector<ChosenQuestion> paperQuestions(const qm::api::TestDetail& test)
{
    std::vector<ChosenQuestion> out;
    if (!test.questions) return out;
    for (const auto& entry : *test.questions) {
        if (!entry.question || !entry.question->id) continue;
        const qm::api::QuestionDetail& question = *entry.question;
        ChosenQuestion chosen;
        chosen.id = *question.id;
        chosen.stem = question.stem.value_or(QString());
        if (question.questionType)
            chosen.questionType = QString::fromLatin1(wireName(*question.questionType));
        if (question.difficulty) chosen.difficulty = QString::fromLatin1(wireName(*question.difficulty));
        chosen.pool = question.pool;
        out.push_back(std::move(chosen));
    }
    return out;
}

} // namespace qm
