#pragma once
// The wording the institution and programme pages share, and that other pages use:
//
//   button->setLabel(qm::joinRequestsLabel(klass.pendingRequests.value_or(0)));  // "Join requests (3)"
//   confirm.text = qm::deleteClassWarning(waiting);   // "Nobody has joined it yet, so it can be deleted. ..."
//   second->setText(qm::programmeKindLabel(programme));                          // "Degree · 4 stages"
#include "quillmere_api_client/model/browse_programme_dto.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace qm {

// "Join requests", or "Join requests (n)" for a count of 1 or more.
QString joinRequestsLabel(qint64 count);
// The class-deletion warning for `waiting` students waiting to join.
QString deleteClassWarning(qint64 waiting);
// The second line of a programme row: "Exam", "Degree · 1 stage", "3 stages", ...
QString programmeKindLabel(const qm::api::BrowseProgrammeDto& programme);
// "Nobody has asked us to verify this yet", or "<n> of <threshold> asked for this to be verified".
QString verificationSupportLabel(std::optional<qint64> supporters, std::optional<qint64> threshold);
// A class offering's kind: "Platform class", "Provider class", "School class"; "Class" when absent,
// and any other kind as it was sent.
QString classKindLabel(const std::optional<QString>& kind);

} // namespace qm
