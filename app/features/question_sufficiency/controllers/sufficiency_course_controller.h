#pragma once
// SufficiencyCourseController: one course's question sufficiency ("/home/admin/sufficiency/:courseId"):
// its key figures, what is still needed, its topics opening to their subtopics and a subtopic
// opening to its knowledge points, read 20 at a time.
//
// A course read that a newer one overtook is dropped; a successful course read closes every tile
// and row and forgets what they had read, and topic or point reads begun before it change
// nothing when they answer. One read per topic and per subtopic runs at a time. A course read
// answered "FEATURE_DISABLED" leaves the page.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/course_sufficiency_detail_dto.h"
#include "quillmere_api_client/model/node_sufficiency_dto.h"
#include "quillmere_api_client/model/topic_sufficiency_detail_dto.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class QuestionSufficiencyService;

class SufficiencyCourseController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 kPointsPage = 20;

    SufficiencyCourseController(std::shared_ptr<QuestionSufficiencyService> sufficiency, Navigator* navigator,
                                QString courseId, std::optional<QString> titleArgument);

    const QString courseId;
    const std::optional<QString> titleArgument;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::CourseSufficiencyDetailDto>> detail{std::nullopt};
    Rx<QSet<QString>> openTopics;
    Rx<QMap<QString, qm::api::TopicSufficiencyDetailDto>> topicDetails;
    Rx<QSet<QString>> topicsLoading;
    Rx<QMap<QString, QString>> topicErrors;
    Rx<QSet<QString>> openSubtopics;
    Rx<QMap<QString, std::vector<qm::api::NodeSufficiencyDto>>> points;
    Rx<QMap<QString, qint64>> pointTotals;
    Rx<QSet<QString>> pointsLoading;
    Rx<QMap<QString, QString>> pointErrors;

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load();
    void toggleTopic(const qm::api::NodeSufficiencyDto& topic);
    [[nodiscard]] Job<> loadTopic(QString topicId);
    void toggleSubtopic(const qm::api::NodeSufficiencyDto& subtopic);
    [[nodiscard]] Job<> loadPoints(QString subtopicId, bool more = false);
    bool hasMorePoints(const QString& subtopicId) const;

    std::optional<qm::api::CourseSufficiencyDto> course() const;
    // The course's label once read, else the title argument, else "Question sufficiency".
    QString title() const;
    // The questions each point needs: easy + medium + hard of the floor; 12 without one.
    qint64 perPoint() const;
    // The vetting target in percent; 80 without one.
    qint64 vettedTarget() const;

private:
    std::shared_ptr<QuestionSufficiencyService> _sufficiency;
    Navigator* _navigator;
    int _generation = 0;
    int _seq = 0;
};

} // namespace qm
