#pragma once
// InstitutionSiteSwitch: which classes of one institution the public web site lists, switched
// class by class by staff who may verify directory entries while "marketing_site" is on. A
// change shows at once (shown as far as the class is listable), then takes the server's `shown`;
// a failure puts the class back and says why in an error notice. Each class has at most one
// change running; several classes can change at once.
//
//   auto site = std::make_shared<qm::InstitutionSiteSwitch>([auth] { return auth->canVerifyDirectory(); },
//                                                            marketing);
//   co_await site->load(institutionId);                // never fails; none for everybody else
//   co_await site->setClassShown(spaceId, true);
//
// UI thread only. The owner keeps it alive while its tasks run.
#include "app/core/organisation/institutions/marketing_site_models.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class MarketingSiteService;

class InstitutionSiteSwitch
{
public:
    // `enabled`: the "marketing_site" switch (marketingSiteEnabled when not given).
    InstitutionSiteSwitch(std::function<bool()> canVerifyDirectory,
                          std::shared_ptr<MarketingSiteService> service, std::function<bool()> enabled = {});

    Rx<std::optional<InstitutionSite>> site{std::nullopt};
    Rx<QSet<QString>> pending{{}};

    [[nodiscard]] QCoro::Task<> load(QString institutionId);
    [[nodiscard]] QCoro::Task<> setClassShown(QString spaceId, bool on);

    // Whether a class's switch reacts now.
    bool canSwitch(const InstitutionSiteClass& klass) const;
    // The row's second line: "Shown", "Not shown" or why it cannot be shown.
    static QString stateLine(const InstitutionSiteClass& klass);

private:
    void replace(const InstitutionSite& base, const QString& spaceId, const InstitutionSiteClass& entry);

    std::function<bool()> _canVerify;
    std::shared_ptr<MarketingSiteService> _service;
    std::function<bool()> _enabled;
};

} // namespace qm
