#pragma once
// The server's refusal to put a person into a Library course's tutor pool while they sit tests
// drawn from the course (error code "STUDIES_THESE_PAPERS"): the places where they study it,
// which classes staff may take them out of, and which they have been taken out of since.
//
//   if (auto refusal = qm::TutorRefusal::fromError(error, person)) show(*refusal);
//   refusal = refusal.withRemoved(spaceId);          // after a removal from that class
//   if (refusal.clear()) ...                          // nothing stands in the way any more
#include "app/core/http/api_error_mapper.h"
#include "quillmere_api_client/model/user_roles_dto.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace qm {

inline const QString studiesThesePapers = QStringLiteral("STUDIES_THESE_PAPERS");

struct StudyPlace
{
    std::optional<QString> spaceId;
    QString title;
    bool isClass = false;
    bool removable = false;

    // One element of the refusal's "places"; nothing for a value that is not a map or for a
    // class without a space id.
    static std::optional<StudyPlace> fromJson(const QVariant& value);

    bool operator==(const StudyPlace& other) const = default;
};

struct TutorRefusal
{
    qm::api::UserRolesDto person;
    QString personName;
    std::vector<StudyPlace> places;
    QSet<QString> removed; // classes the person has been taken out of since

    // Nothing when the error is not this refusal.
    static std::optional<TutorRefusal> fromError(const ApiError& error, const qm::api::UserRolesDto& person);

    // The places still in the way (a place without a space id always is).
    std::vector<StudyPlace> remaining() const;
    // Some place was named and none remains.
    bool clear() const;
    TutorRefusal withRemoved(const QString& spaceId) const;

    bool operator==(const TutorRefusal& other) const = default;
};

// The card's closing sentence; `canRemove`: some remaining place can be removed here.
QString refusalHint(const TutorRefusal& refusal, bool canRemove);

} // namespace qm
