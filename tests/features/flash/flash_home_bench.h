#pragma once
// The flash home's test bench: the real FlashService and mascot preferences over HTTP to a fake
// service with the demo data, and a controller's other seams recorded: the pages it opened (with
// their arguments), the notices it showed and the times the reminder picker was asked for, which
// answers with `pickAnswer`.
//
//   FlashHomeBench bench(service);
//   auto c = bench.controller();          // registered, so its init and close hooks run
//   bench.close();                         // the page goes
#include "app/core/flash/flash_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/features/flash/home/flash_controller.h"
#include "answer_count.h"
#include "box_settle.h"
#include "work_settle.h"
#include "fake_service.h"
#include "task_probe.h"

#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/src/network_transport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace qm::flashhometest {

inline QCoro::Task<std::optional<QTime>> answerTime(std::optional<QTime> answer) { co_return answer; }

struct OpenedPage
{
    QString route;
    QVariant arguments;
};

class FlashHomeBench
{
public:
    explicit FlashHomeBench(test::FakeService& fake) : service(fake)
    {
        transport = std::make_shared<qm::api::NetworkTransport>(&network, QUrl(service.baseUrl()));
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        flash = std::make_shared<FlashService>(std::make_shared<qm::api::FlashApi>(transport), *box);
        vaskerPrefs = std::make_shared<VaskerPreferenceService>(*box);
    }
    ~FlashHomeBench()
    {
        close();
        settle(); // a save the closed page left on its way ends before the network manager goes
        testing::settleBox(*box);
    }

    FlashController::Deps deps()
    {
        FlashController::Deps d;
        d.flash = flash;
        if (vasker) d.vaskerPrefs = vaskerPrefs;
        d.dailyOn = dailyOn;
        d.statesOn = statesOn;
        d.mixOn = [this] { return mixOn; };
        d.toNamed = [this](const QString& route, const QVariant& arguments) {
            opened.push_back({route, arguments});
        };
        d.showError = [this](const QString& m) { errors.push_back(m); };
        d.showSuccess = [this](const QString& m) { successes.push_back(m); };
        d.showInfo = [this](const QString& m) { infos.push_back(m); };
        d.pickTime = [this](QTime initial) {
            asked.push_back(initial);
            return answerTime(pickAnswer);
        };
        return d;
    }

    // A controller registered as the route's binding does, its first load finished.
    std::shared_ptr<FlashController> controller()
    {
        close();
        current = registry.put(std::make_shared<FlashController>(deps()));
        EXPECT_TRUE(testing::spinUntil([&] { return !current->loading.peek(); }, 10000));
        settle();
        return current;
    }
    void close()
    {
        if (current) registry.remove<FlashController>({}, true);
        current.reset();
    }

    // Lets started requests and jobs run on.
    void settle() { testing::settleWork(testing::networkRounds(network)); }

    std::vector<QString> openedRoutes() const
    {
        std::vector<QString> routes;
        for (const auto& page : opened)
            routes.push_back(page.route);
        return routes;
    }

    test::FakeService& service;
    QNetworkAccessManager network;
    testing::AnswerCount answers{network};
    std::shared_ptr<qm::api::NetworkTransport> transport;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<FlashService> flash;
    std::shared_ptr<VaskerPreferenceService> vaskerPrefs;
    ServiceRegistry registry;
    std::shared_ptr<FlashController> current;

    bool dailyOn = true;
    bool statesOn = true;
    bool mixOn = false;
    bool vasker = true;
    std::optional<QTime> pickAnswer;

    std::vector<OpenedPage> opened;
    std::vector<QString> errors, successes, infos;
    std::vector<QTime> asked;
};

} // namespace qm::flashhometest
