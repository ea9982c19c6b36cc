#pragma once
// The feature switches of a screen test, kept in a box of their own instead of read from the
// server: registers a FeatureFlagService over the box; set() stores a switch set and runs the
// event loop until it is written. Given the switches' API, fetch() takes the server's answer as
// the session warm-up does (stored, and announced to those that follow the switches).
//
//   BoxSwitches switches{screen.registry()};
//   switches.set(QJsonObject{{"class_notices", true}});
//   BoxSwitches served{registry, std::make_shared<qm::api::FeatureFlagsApi>(transport)};
//   served.fetch();
#include "app/core/preferences/feature_flag_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "task_probe.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace qm::test {

class BoxSwitches
{
public:
    explicit BoxSwitches(qm::ServiceRegistry& registry, std::shared_ptr<qm::api::FeatureFlagsApi> api = nullptr)
    {
        _box = qm::KeyValueBox::open(_dir.path(), QStringLiteral("default"));
        _service = registry.put(std::make_shared<qm::FeatureFlagService>(std::move(api), *_box));
    }
    // Runs the service's fetchAndCache() to its end; false when it failed.
    bool fetch()
    {
        auto probe = qm::testing::watch(_service->fetchAndCache());
        qm::testing::spinUntil([probe] { return probe->done; });
        return probe->succeeded();
    }
    void set(const QJsonObject& switches)
    {
        auto probe = qm::testing::watch(_box->put(qm::FeatureFlagService::storageKey, switches));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<qm::KeyValueBox> _box;
    std::shared_ptr<qm::FeatureFlagService> _service;
};

} // namespace qm::test
