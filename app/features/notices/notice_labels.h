#pragma once
// NoticeLabels: the wording of where a class notice goes or went. A place or target is a whole
// class, or a course inside a class when its kind is exactly "COURSE" (any other kind, lower-case
// "course" included, is a whole class). Pure functions; no state.
//
//   qm::NoticeLabels::place(alert.place);          // "MTH 101 · SS2 Science", "a class"
//   qm::NoticeLabels::placesShort(notice.places);  // "SS2 Science +2 more"
//   qm::NoticeLabels::target(target);              // "whole class · Kings College · 30 students · 2 tutors"
//   qm::NoticeLabels::people(notice.recipientCount); // "1 person", "84 people"
#include "quillmere_api_client/model/notice_place_dto.h"
#include "quillmere_api_client/model/notice_target_dto.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

class NoticeLabels
{
public:
    NoticeLabels() = delete;

    static inline const QString courseKind = QStringLiteral("COURSE");

    static QString place(const std::optional<qm::api::NoticePlaceDto>& place);
    static QString places(const std::optional<std::vector<qm::api::NoticePlaceDto>>& places);
    static QString placesShort(const std::optional<std::vector<qm::api::NoticePlaceDto>>& places);
    static QString chip(const qm::api::NoticeTargetDto& target);
    static QString targetName(const qm::api::NoticeTargetDto& target);
    static QString target(const qm::api::NoticeTargetDto& target);
    // "1 person", else "N people" (0 when absent).
    static QString people(std::optional<qint64> count);

    static bool isCourse(const std::optional<QString>& kind) { return kind && *kind == courseKind; }
};

} // namespace qm
