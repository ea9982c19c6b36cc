#include "app/core/flash/flash_models.h"

#include <QStringList>

namespace qm {

namespace {

constexpr qsizetype kOriginParts = 5;

} // namespace

QString TopicTestOrigin::encoded() const
{
    const QStringList parts{spaceId, courseId, topicId, topicName, subjectName.value_or(QString())};
    return parts.join(separator);
}

std::optional<TopicTestOrigin> TopicTestOrigin::decode(const QString& stored)
{
    const QStringList parts = stored.split(separator);
    if (parts.size() != kOriginParts) return std::nullopt;
    TopicTestOrigin origin;
    origin.spaceId = parts[0];
    origin.courseId = parts[1];
    origin.topicId = parts[2];
    origin.topicName = parts[3];
    if (!parts[4].isEmpty()) origin.subjectName = parts[4];
    return origin;
}

} // namespace qm
