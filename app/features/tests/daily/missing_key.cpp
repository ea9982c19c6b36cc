#include "app/features/tests/daily/missing_key.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

qint64 missingKeyPositionOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? qint64(std::trunc(number)) : 0;
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        return ok ? parsed : 0;
    }
    default:
        return 0;
    }
}

} // namespace

std::vector<MissingKey> MissingKey::fromDetails(const QMap<QString, QVariant>& details,
                                                const std::vector<QString>& questionIds)
{
    std::vector<MissingKey> keys;
    const QVariant missing = details.value(QStringLiteral("missing"));
    if (missing.typeId() != QMetaType::QVariantList) return keys;
    for (const QVariant& element : missing.toList()) {
        if (element.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap entry = element.toMap();
        const QVariant id = entry.value(QStringLiteral("questionId"));
        if (id.typeId() == QMetaType::QString) {
            const auto found = std::find(questionIds.begin(), questionIds.end(), id.toString());
            if (found != questionIds.end()) {
                keys.push_back({qint64(found - questionIds.begin()) + 1});
                continue;
            }
        }
        keys.push_back({missingKeyPositionOf(entry.value(QStringLiteral("position"))) + 1});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const MissingKey& a, const MissingKey& b) { return a.number < b.number; });
    return keys;
}

} // namespace qm
