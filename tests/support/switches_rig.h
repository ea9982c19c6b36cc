#pragma once
// The server's feature-switch list for one screen test: answers GET /api/v1/feature-flags with
// exactly the switches named, registers a FeatureFlagService over the test's transport and waits
// until it has fetched the list for this run.
//
//   SwitchesRig switches{screen, transport};
//   switches.on({u"credits_wallet"_s});
//   ...
//   // TearDown: FeatureFlagService::resetRunAnswerForTests();
#include "app/core/preferences/feature_flag_service.h"
#include "box_settle.h"
#include "fake_service.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "screen_harness.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

class SwitchesRig
{
public:
    SwitchesRig(ScreenHarness& screen, std::shared_ptr<qm::api::Transport> transport)
        : _screen(screen), _transport(std::move(transport))
    {}

    // The server's switch list of this run holds exactly `names`.
    void on(const QStringList& names)
    {
        std::string list;
        for (const QString& name : names)
            list += (list.empty() ? "" : ",") + std::string(R"({"key":")") + name.toStdString() +
                    R"(","enabled":true})";
        _screen.service().json("GET", "/api/v1/feature-flags", 200, R"({"flags":[)" + list + "]}");
        if (!flags) {
            // The service keeps a reference to its box and stays in the registry after this rig
            // (a local of the test) is gone, until the pages close: the box, its folder and the
            // fetches on their way live as long as the service does.
            auto kept = std::make_shared<Kept>();
            kept->box = KeyValueBox::open(kept->folder.path(), QStringLiteral("switches"));
            kept->service.emplace(std::make_shared<qm::api::FeatureFlagsApi>(_transport), *kept->box);
            _kept = kept;
            flags = std::shared_ptr<FeatureFlagService>(kept, &*kept->service);
            _screen.registry().put(flags, {}, true);
        }
        // The stored copy is written behind the box's pause, which a fake clock holds: wait for
        // the switches to read as asked instead of for the write.
        QStringList asked = _on;
        for (const QString& name : names)
            if (!asked.contains(name)) asked << name;
        _on = names;
        const std::size_t before = _screen.service().requestsTo("GET", "/api/v1/feature-flags").size();
        _kept->running.push_back(flags->fetchAndCache());
        ASSERT_TRUE(_screen.waitUntil([&] {
            if (_screen.service().requestsTo("GET", "/api/v1/feature-flags").size() <= before) return false;
            for (const QString& name : asked)
                if (flags->isEnabled(name) != names.contains(name)) return false;
            return true;
        }));
    }

    std::shared_ptr<FeatureFlagService> flags;

private:
    struct Kept
    {
        // Goes with the registry, before the harness's clock: the stored copy's write ends first.
        ~Kept()
        {
            if (box) qm::testing::settleBox(*box);
        }
        QTemporaryDir folder;
        std::unique_ptr<KeyValueBox> box;
        std::optional<FeatureFlagService> service;
        std::vector<QCoro::Task<FeatureFlagMap>> running; // ends first: members end in reverse order
    };

    ScreenHarness& _screen;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<Kept> _kept;
    QStringList _on;
};

} // namespace qm::test
