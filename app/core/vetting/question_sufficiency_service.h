#pragma once
// QuestionSufficiencyService: whether each course, topic and knowledge point has enough
// questions. A thin layer over AdminApi.
//
//   auto sufficiency = registry.find<qm::QuestionSufficiencyService>();
//   qm::api::CourseSufficiencyPageDto page =
//       co_await sufficiency->courses(std::nullopt, 0, searchText, qm::SufficiencySort::scoreAsc);
//   qm::api::TopicSufficiencyDetailDto topic = co_await sufficiency->topic(courseId, moduleId);
//
// No operation catches or maps a failure; an answer without a body fails with the standard
// missing-body error. Keeps no state. UI thread only.
#include "quillmere_api_client/api/admin_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>

namespace qm {

// The order of the sufficiency course list.
enum class SufficiencySort { scoreAsc, scoreDesc, code };

inline constexpr std::array kSufficiencySorts{SufficiencySort::scoreAsc, SufficiencySort::scoreDesc,
                                              SufficiencySort::code};

// The text sent as "sort": "SCORE_ASC", "SCORE_DESC", "CODE".
QString sufficiencySortWire(SufficiencySort sort);
// The menu label: "Lowest first", "Highest first", "By course code".
QString sufficiencySortLabel(SufficiencySort sort);

class QuestionSufficiencyService
{
public:
    static constexpr qint64 kPageSize = 20;

    explicit QuestionSufficiencyService(std::shared_ptr<qm::api::AdminApi> admin);

    // "q" trimmed and left out when blank; "sort" always sent.
    [[nodiscard]] QCoro::Task<qm::api::CourseSufficiencyPageDto>
    courses(std::optional<QString> disciplineId, qint64 page, QString q, SufficiencySort sort);
    [[nodiscard]] QCoro::Task<qm::api::CourseSufficiencyDetailDto> course(QString courseId);
    [[nodiscard]] QCoro::Task<qm::api::TopicSufficiencyDetailDto> topic(QString courseId, QString moduleId);
    [[nodiscard]] QCoro::Task<qm::api::NodeSufficiencyPageDto> points(QString courseId, QString subtopicId,
                                                                      qint64 page);

private:
    std::shared_ptr<qm::api::AdminApi> _admin;
};

} // namespace qm
