#pragma once
// The question bank service on the fake service, for the tests of the bank, its generation
// requests and the vetting queues.
#include "app/core/study_bank/question_bank_service.h"
#include "org_fixture.h"

#include <memory>

namespace qm::test {

class QuestionBankTest : public OrgServiceTest
{
protected:
    // `clock` (optional) times the service's polls and waits.
    std::unique_ptr<qm::QuestionBankService> makeBank(qm::Clock* clock = nullptr)
    {
        qm::QuestionBankService::Collaborators parts;
        parts.questions = api<qm::api::QuestionsApi>();
        parts.stimuli = api<qm::api::StimuliApi>();
        parts.assets = api<qm::api::QuestionAssetsApi>();
        parts.transport = client->transport();
        if (clock) parts.clock = clock;
        return std::make_unique<qm::QuestionBankService>(std::move(parts));
    }
};

} // namespace qm::test
