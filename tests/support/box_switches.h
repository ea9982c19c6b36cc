#pragma once
// The feature switches of a screen test, kept in a box of their own instead of read from the
// server: registers a FeatureFlagService over the box; set() stores a switch set and runs the
// event loop until it is written.
//
//   BoxSwitches switches{screen.registry()};
//   switches.set(QJsonObject{{"class_notices", true}});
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
    explicit BoxSwitches(qm::ServiceRegistry& registry)
    {
        _box = qm::KeyValueBox::open(_dir.path(), QStringLiteral("default"));
        registry.put(std::make_shared<qm::FeatureFlagService>(nullptr, *_box));
    }
    void set(const QJsonObject& switches)
    {
        auto probe = qm::testing::watch(_box->put(qm::FeatureFlagService::storageKey, switches));
        qm::testing::spinUntil([probe] { return probe->done; });
    }

private:
    QTemporaryDir _dir;
    std::unique_ptr<qm::KeyValueBox> _box;
};

} // namespace qm::test
