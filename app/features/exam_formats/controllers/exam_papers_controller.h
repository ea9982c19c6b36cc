#pragma once
// ExamPapersController: the practice papers of one subject of a class
// ("/home/course/:courseId/exam-papers"). It lists the subject's published exam formats with
// what the class's question library can supply of each (one feasibility request after another),
// and generates tests from one paper of a format or, as a full mock, from all of them, opening
// the first test made. One generation runs at a time; drafts are never listed.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/exam_format_dto.h"
#include "quillmere_api_client/model/exam_format_feasibility_dto.h"
#include "quillmere_api_client/model/exam_paper_spec.h"

#include <QMap>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ExamFormatService;
class Navigator;

class ExamPapersController : public Controller
{
    Q_OBJECT
public:
    ExamPapersController(std::shared_ptr<ExamFormatService> formats, Navigator* navigator, QString courseId,
                         QString spaceId, std::optional<QString> courseTitle);

    const QString courseId;
    const QString spaceId;
    const std::optional<QString> courseTitle;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ExamFormatDto>> formats;
    Rx<QMap<QString, qm::api::ExamFormatFeasibilityDto>> feasibility;
    // "<formatId>:<paper index>", or "<formatId>:all" for a full mock.
    Rx<std::optional<QString>> generating{std::nullopt};

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load();
    // The paper's `fillable` flag in the format's stored feasibility, or none.
    std::optional<bool> fillable(const qm::api::ExamFormatDto& format, int paper) const;
    [[nodiscard]] Job<> generate(qm::api::ExamFormatDto format, std::optional<int> paper = std::nullopt);
    // "Exam papers", or "Exam papers · " and the course title.
    QString title() const;

    // "40 questions", "1 question", "16–20 questions".
    static QString questionCount(const qm::api::ExamPaperSpec& paper);
    static QString generatingKey(const QString& formatId, std::optional<int> paper);

private:
    std::shared_ptr<ExamFormatService> _formats;
    Navigator* _navigator;
    int _loadSeq = 0;
};

} // namespace qm
