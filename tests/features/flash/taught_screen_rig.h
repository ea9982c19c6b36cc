// The taught-topics page and the topic test review over the demo service: the real flash, test
// and switch services on the harness's fake service (the flash switches on unless a test turns
// them off), the two pages on their own routes and stand-ins for the pages they open.
#pragma once

#include "app/core/flash/flash_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/test_review/test_service.h"
#include "app/features/flash/taught/bindings/flash_taught_binding.h"
#include "app/features/flash/taught/bindings/topic_test_review_binding.h"
#include "app/features/flash/taught/views/flash_taught_view.h"
#include "app/features/flash/taught/views/topic_test_review_view.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/stimuli_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/src/network_transport.h"

#include "box_settle.h"
#include "demo_flash.h"
#include "qt_printers.h"
#include "request_settle.h"
#include "screen_harness.h"
#include "task_probe.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace qm::taughttest {

using namespace Qt::Literals::StringLiterals;

inline QWidget* taughtStandIn(const RouteContext& route)
{
    auto* label = new QLabel(route.path);
    label->setObjectName(u"stand-in"_s);
    return label;
}

inline QJsonObject taughtSwitches(bool states, bool review)
{
    return QJsonObject{{"flash_questions", true},
                       {"daily_flash", true},
                       {"flash_topic_states", states},
                       {"topic_test_review", review}};
}

class TaughtScreenRig
{
public:
    explicit TaughtScreenRig(bool states = true, bool review = true)
    {
        box = KeyValueBox::open(folder.filePath(u"box"_s), u"default"_s);
        auto put = box->put(FeatureFlagService::storageKey, taughtSwitches(states, review));
        auto probe = testing::watch(std::move(put));
        testing::spinUntil([probe] { return probe->done; });
        transport = std::make_shared<api::NetworkTransport>(&network, QUrl(screen.baseUrl()));
        auto& registry = screen.registry();
        registry.put(
            std::make_shared<FeatureFlagService>(std::make_shared<api::FeatureFlagsApi>(transport), *box), {},
            true);
        flash = std::make_shared<FlashService>(std::make_shared<api::FlashApi>(transport), *box);
        registry.put(flash, {}, true);
        // The question bank resolves the review's figures.
        QuestionBankService::Collaborators bank;
        bank.questions = std::make_shared<api::QuestionsApi>(transport);
        bank.stimuli = std::make_shared<api::StimuliApi>(transport);
        bank.assets = std::make_shared<api::QuestionAssetsApi>(transport);
        bank.transport = transport;
        bank.clock = screen.fakeClock();
        auto questionBank = std::make_shared<QuestionBankService>(std::move(bank));
        registry.put(questionBank, {}, true);
        registry.put<QuestionAssetResolver>(questionBank, {}, true);
        KeyValueBox* boxPointer = box.get();
        registry.put(std::make_shared<TestService>(
                         std::make_shared<api::TestsApi>(transport), transport,
                         [boxPointer]() -> KeyValueBox& { return *boxPointer; }, screen.fakeClock()),
                     {}, true);
        screen.setRoutes({
            {Routes::flashTaught,
             std::make_shared<FlashTaughtBinding>(),
             [](const RouteContext& route) -> QWidget* { return new FlashTaughtView(route); },
             {}},
            {Routes::topicTestReview,
             std::make_shared<TopicTestReviewBinding>(),
             [](const RouteContext& route) -> QWidget* { return new TopicTestReviewView(route); },
             {}},
            {Routes::chooseTestQuestions, nullptr, taughtStandIn, {}},
            {Routes::classTestResults, nullptr, taughtStandIn, {}},
        });
        QDir().mkpath(test::ScreenHarness::shotsDir() + u"/flash"_s);
    }
    ~TaughtScreenRig()
    {
        // A tick or a figure still on its way ends while the page that asked still lives.
        test::endRequests(screen, network);
        screen.registry().clear();
        testing::settleBox(*box);
    }

    // Opens the demo class's page and waits for its topics.
    bool openTaught(const QVariant& arguments = QVariantMap{{u"title"_s, u"Mechanics"_s}})
    {
        if (!screen.open(Routes::flashTaughtPath(test::flashdemo::kFlashSpacePhysics), arguments))
            return false;
        return screen.waitFor(u"taught-topic-topic-forces"_s) != nullptr;
    }

    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    test::ScreenHarness screen;
    QNetworkAccessManager network;
    std::shared_ptr<api::NetworkTransport> transport;
    std::shared_ptr<FlashService> flash;
};

} // namespace qm::taughttest
