#include "app/core/shared_ui/institution_site_switch.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/preferences/feature_switches.h"

#include <algorithm>

namespace qm {

InstitutionSiteSwitch::InstitutionSiteSwitch(std::function<bool()> canVerifyDirectory,
                                             std::shared_ptr<MarketingSiteService> service,
                                             std::function<bool()> enabled)
    : _canVerify(std::move(canVerifyDirectory)), _service(std::move(service)), _enabled(std::move(enabled))
{
    if (!_enabled) _enabled = [] { return marketingSiteEnabled(); };
}

QCoro::Task<> InstitutionSiteSwitch::load(QString institutionId)
{
    if (!_service || !_enabled() || !_canVerify || !_canVerify()) {
        site.set(std::nullopt);
        co_return;
    }
    try {
        site.set(co_await _service->institutionSite(institutionId));
    } catch (...) {
        site.set(std::nullopt);
    }
}

QCoro::Task<> InstitutionSiteSwitch::setClassShown(QString spaceId, bool on)
{
    const std::optional<InstitutionSite> before = site.peek();
    if (!before || pending.peek().contains(spaceId)) co_return;
    const auto match = std::find_if(before->classes.begin(), before->classes.end(),
                                    [&](const InstitutionSiteClass& c) { return c.spaceId == spaceId; });
    if (match == before->classes.end()) co_return;
    const InstitutionSiteClass old = *match;
    pending.update([&](QSet<QString>& ids) { ids.insert(spaceId); });

    replace(*before, spaceId, old.withSwitch(on && old.listable, on));
    try {
        const SiteClassSwitch answer = co_await _service->setSiteClass(spaceId, on);
        replace(site.peek().value_or(*before), spaceId, old.withSwitch(answer.shown, on));
    } catch (...) {
        replace(site.peek().value_or(*before), spaceId, old);
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    pending.update([&](QSet<QString>& ids) { ids.remove(spaceId); });
}

bool InstitutionSiteSwitch::canSwitch(const InstitutionSiteClass& klass) const
{
    return !pending().contains(klass.spaceId) && (klass.listable || klass.switchedOn);
}

QString InstitutionSiteSwitch::stateLine(const InstitutionSiteClass& klass)
{
    if (klass.shown) return QStringLiteral("Shown");
    if (klass.listable) return QStringLiteral("Not shown");
    return siteClassCannotShow(klass.reason);
}

void InstitutionSiteSwitch::replace(const InstitutionSite& base, const QString& spaceId,
                                    const InstitutionSiteClass& entry)
{
    InstitutionSite next{base.institutionId, base.name, {}};
    next.classes.reserve(base.classes.size());
    for (const InstitutionSiteClass& klass : base.classes)
        next.classes.push_back(klass.spaceId == spaceId ? entry : klass);
    site.set(std::move(next));
}

} // namespace qm
