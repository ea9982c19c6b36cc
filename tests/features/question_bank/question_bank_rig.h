#pragma once
// The question bank screens over the screen harness: the demo service, the bank and hierarchy
// services pointed at it with the signed-in demo tutor, the switches of a box of their own, and
// the application's route table without its guards. Shots go to shots/question_bank/.
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "quality_rig.h"
#include "quillmere_api_client/api/courses_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/modules_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/api/subtopics_api.h"

#include <QJsonDocument>

namespace qm::test {

class QuestionBankScreens : public QualityScreens
{
protected:
    void SetUp() override
    {
        QualityScreens::SetUp();
    }

    void registerMore(ServiceRegistry& r) override
    {
        QuestionBankService::Collaborators bank;
        bank.questions = std::make_shared<qm::api::QuestionsApi>(transport);
        bank.stimuli = std::make_shared<qm::api::StimuliApi>(transport);
        bank.assets = std::make_shared<qm::api::QuestionAssetsApi>(transport);
        bank.transport = transport;
        bank.clock = &screen.clock();
        r.put(std::make_shared<QuestionBankService>(bank));
        r.put(std::make_shared<ContentHierarchyService>(
            std::make_shared<qm::api::CoursesApi>(transport),
            std::make_shared<qm::api::ModulesApi>(transport),
            std::make_shared<qm::api::SubtopicsApi>(transport),
            std::make_shared<qm::api::KnowledgePointsApi>(transport), transport));
        r.put(std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(transport)));
        r.put(
            std::make_shared<ResourceService>(std::make_shared<qm::api::ResourcesApi>(transport), transport));
        registerBankMore(r);
    }
    virtual void registerBankMore(ServiceRegistry&) {}

    void bankShots(const QString& name)
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/question_bank"));
        for (const QString& path : screen.shotSet(QStringLiteral("question_bank/") + name))
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    // The JSON bodies sent to a path, in the order they arrived.
    std::vector<QJsonObject> bodiesTo(const std::string& method, const std::string& pattern)
    {
        std::vector<QJsonObject> bodies;
        for (const auto& request : screen.service().requestsTo(method, pattern))
            bodies.push_back(request.json.object());
        return bodies;
    }
};

} // namespace qm::test
