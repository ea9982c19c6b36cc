#include "app/features/tutoring/tutor_refusal.h"

#include <QVariantList>
#include <QVariantMap>

namespace qm {

namespace {

QString trTextOf(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

std::optional<StudyPlace> StudyPlace::fromJson(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap map = value.toMap();
    StudyPlace place;
    place.isClass = trTextOf(map, QStringLiteral("kind")) == QLatin1String("CLASS");
    const QString spaceId = trTextOf(map, QStringLiteral("spaceId"));
    if (!spaceId.isEmpty()) place.spaceId = spaceId;
    if (place.isClass && !place.spaceId) return std::nullopt;
    const QString title = trTextOf(map, QStringLiteral("title"));
    place.title = !title.isEmpty() ? title
                                   : place.isClass
                      ? QStringLiteral("a class")
                      : QStringLiteral("a study group");
    const QVariant removable = map.value(QStringLiteral("removable"));
    place.removable = place.isClass && removable.typeId() == QMetaType::Bool && removable.toBool();
    return place;
}

std::optional<TutorRefusal> TutorRefusal::fromError(const ApiError& error,
                                                    const qm::api::UserRolesDto& person)
{
    if (error.code != studiesThesePapers) return std::nullopt;
    TutorRefusal refusal;
    refusal.person = person;
    const QVariant places = error.details.value(QStringLiteral("places"));
    if (places.typeId() == QMetaType::QVariantList)
        for (const QVariant& entry : places.toList())
            if (auto place = StudyPlace::fromJson(entry)) refusal.places.push_back(*place);
    const QVariant name = error.details.value(QStringLiteral("personName"));
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
        refusal.personName = name.toString();
    else if (person.displayName && !person.displayName->isEmpty())
        refusal.personName = *person.displayName;
    else
        refusal.personName = QStringLiteral("This person");
    return refusal;
}

std::vector<StudyPlace> TutorRefusal::remaining() const
{
    std::vector<StudyPlace> left;
    for (const StudyPlace& place : places)
        if (!place.spaceId || !removed.contains(*place.spaceId)) left.push_back(place);
    return left;
}

bool TutorRefusal::clear() const { return !places.empty() && remaining().empty(); }

TutorRefusal TutorRefusal::withRemoved(const QString& spaceId) const
{
    TutorRefusal copy = *this;
    copy.removed.insert(spaceId);
    return copy;
}

QString refusalHint(const TutorRefusal& refusal, bool canRemove)
{
    const QString& name = refusal.personName;
    if (canRemove) return QStringLiteral("Remove ") + name + QStringLiteral(" from it, then add as tutor.");
    return name + QStringLiteral(" leaves it, or whoever runs it takes ") + name +
                                 QStringLiteral(" out. Or appoint somebody who does not sit these papers.");
}

} // namespace qm
