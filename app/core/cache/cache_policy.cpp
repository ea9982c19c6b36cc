#include "app/core/cache/cache_policy.h"

#include <QMetaType>
#include <QVariant>

namespace qm {

namespace {
const QString kCachePolicyExtraKey = QStringLiteral("qmCachePolicy");
}

QString cachePolicyName(CachePolicy policy)
{
    switch (policy) {
    case CachePolicy::standard:
        return QStringLiteral("standard");
    case CachePolicy::savedOnly:
        return QStringLiteral("savedOnly");
    case CachePolicy::refresh:
        return QStringLiteral("refresh");
    }
    return QStringLiteral("standard");
}

std::optional<CachePolicy> cachePolicyFromName(const QString& name)
{
    for (CachePolicy policy : {CachePolicy::standard, CachePolicy::savedOnly, CachePolicy::refresh}) {
        if (name == cachePolicyName(policy)) return policy;
    }
    return std::nullopt;
}

CachePolicy cachePolicyOf(const QVariantMap& extra)
{
    const auto found = extra.constFind(kCachePolicyExtraKey);
    if (found == extra.constEnd() || found->typeId() != QMetaType::QString) return CachePolicy::standard;
    return cachePolicyFromName(found->toString()).value_or(CachePolicy::standard);
}

CachePolicy cachePolicyOf(const qm::api::CallOptions& options) { return cachePolicyOf(options.extra); }

qm::api::CallOptions withCachePolicy(CachePolicy policy, qm::api::CallOptions options)
{
    options.extra.insert(kCachePolicyExtraKey, cachePolicyName(policy));
    return options;
}

} // namespace qm
