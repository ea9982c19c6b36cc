#pragma once
// The question bank service's collaborators over one transport, for the tests that put a real
// QuestionBankService in front of the demo service:
//
//   screen.registry().put(std::make_shared<QuestionBankService>(questionBankParts(transport, &screen.clock())));
#include "app/core/study_bank/question_bank_service.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"

#include <memory>

namespace qm::test {

// `clock` (optional) times the service's polls and waits.
inline qm::QuestionBankService::Collaborators
questionBankParts(const std::shared_ptr<qm::api::Transport>& transport, qm::Clock* clock = nullptr)
{
    qm::QuestionBankService::Collaborators parts;
    parts.questions = std::make_shared<qm::api::QuestionsApi>(transport);
    parts.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
    parts.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
    parts.transport = transport;
    if (clock) parts.clock = clock;
    return parts;
}

} // namespace qm::test
