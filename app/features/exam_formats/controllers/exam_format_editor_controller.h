#pragma once
// ExamFormatEditorController: the exam format of one subject of an exam programme
// ("/home/admin/programme/:programmeId/format/:courseId"). It reads the subject's formats,
// shows the draft when there is one and otherwise the published version, holds the shown
// version's papers as drafts, and runs the actions: create the first format, edit papers and
// sections locally, save, publish, start a new version from the published one, discard the
// draft, copy the format to another exam. It also asks how well the question library can supply
// each section (its feasibility) and gives the topic picker the subject's modules and subtopics.
//
// One server action runs at a time: an action started while another runs is ignored. A save
// clears `dirty` only when no edit came while it ran, and publish saves again until the server
// holds the latest drafts. A feasibility answer is kept only when it is the newest one asked
// for and belongs to the version shown.
#include "app/features/exam_formats/models/format_draft.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/exam_copy_target_page.h"
#include "quillmere_api_client/model/exam_format_dto.h"
#include "quillmere_api_client/model/exam_format_feasibility_dto.h"
#include "quillmere_api_client/model/section_feasibility_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ContentHierarchyService;
class ExamFormatService;

// The exam a format is copied to: its programme and the name to announce.
struct CopyTarget
{
    QString programmeId;
    QString name;
};

class ExamFormatEditorController : public Controller
{
    Q_OBJECT
public:
    static inline const QString kDraft = QStringLiteral("DRAFT");
    static inline const QString kPublished = QStringLiteral("PUBLISHED");

    ExamFormatEditorController(std::shared_ptr<ExamFormatService> formats,
                               std::shared_ptr<ContentHierarchyService> hierarchy, QString programmeId,
                               QString courseId, std::optional<QString> programmeTitle,
                               std::optional<QString> courseTitle);

    const QString programmeId;
    const QString courseId;
    const std::optional<QString> programmeTitle;
    const std::optional<QString> courseTitle;

    Rx<bool> loading{true};
    Rx<bool> busy{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ExamFormatDto>> current{std::nullopt};
    Rx<std::optional<qm::api::ExamFormatDto>> published{std::nullopt};
    Rx<std::vector<DraftPaper>> papers;
    Rx<bool> dirty{false};
    Rx<std::optional<qm::api::ExamFormatFeasibilityDto>> feasibility{std::nullopt};
    // Raised whenever papers or sections are added, removed, moved or replaced (not when a
    // paper's fields are typed into), and whenever another version is shown.
    Rx<int> structure{0};

    bool hasFormat() const { return current().has_value(); }
    bool isDraft() const;
    bool canEdit() const;
    bool editable() const { return isDraft() && canEdit(); }
    // The programme and course titles that are given, joined by " · ".
    QString title() const;

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> createFormat();

    void addPaper();
    void updatePaper(int paper, std::optional<QString> name = std::nullopt,
                     std::optional<qint64> durationMinutes = std::nullopt,
                     std::optional<QString> instructions = std::nullopt, bool clearDuration = false);
    void removePaper(int paper);
    void putSection(int paper, const DraftSection& section, std::optional<int> index = std::nullopt);
    void removeSection(int paper, int section);
    void moveSection(int paper, int section, int step);

    [[nodiscard]] Job<bool> save();
    [[nodiscard]] Job<> publish();
    [[nodiscard]] Job<> startNewVersion();
    [[nodiscard]] Job<> discardDraft();
    [[nodiscard]] Job<> copyTo(CopyTarget target);
    // Blank text asks without a search; no format id: an empty page at once. Failures reach the
    // caller.
    [[nodiscard]] QCoro::Task<qm::api::ExamCopyTargetPage> searchCopyTargets(QString text) const;
    std::optional<qm::api::SectionFeasibilityDto> feasibilityOf(int paper, int section) const;
    [[nodiscard]] QCoro::Task<std::vector<TopicChoice>> modules() const;
    [[nodiscard]] QCoro::Task<std::vector<TopicChoice>> subtopics(QString moduleId) const;

    // Every local edit so far (for tests).
    int edits() const { return _edits; }

private:
    [[nodiscard]] Job<> show(std::optional<qm::api::ExamFormatDto> format);
    [[nodiscard]] Job<std::optional<qm::api::ExamFormatFeasibilityDto>>
    fetchFeasibility(qm::api::ExamFormatDto format);
    [[nodiscard]] Job<bool> saveSteps();
    bool canChange(int paper) const;
    void changed(bool structural);
    void fail(std::exception_ptr failure);

    std::shared_ptr<ExamFormatService> _formats;
    std::shared_ptr<ContentHierarchyService> _hierarchy;
    int _edits = 0;
    int _loadSeq = 0;
    int _feasibilitySeq = 0;
};

} // namespace qm
