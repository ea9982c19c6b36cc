#include "app/features/exam_formats/controllers/exam_format_editor_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/study_bank/exam_format_service.h"

#include <QHash>
#include <QStringList>

namespace qm {

namespace {

QCoro::Task<std::vector<TopicChoice>> efcModules(std::shared_ptr<ContentHierarchyService> hierarchy,
                                                 QString courseId)
{
    auto read = hierarchy->listModules(std::move(courseId));
    const auto page = co_await std::move(read);
    std::vector<TopicChoice> choices;
    for (const qm::api::ModuleDetail& module : page.items) {
        if (!module.id) continue;
        choices.push_back(
            TopicChoice{kDraftNodeModule, *module.id, module.title.value_or(QStringLiteral("Module"))});
    }
    co_return choices;
}

QCoro::Task<std::vector<TopicChoice>> efcSubtopics(std::shared_ptr<ContentHierarchyService> hierarchy,
                                                   QString moduleId)
{
    auto read = hierarchy->listSubtopics(std::move(moduleId));
    const auto page = co_await std::move(read);
    std::vector<TopicChoice> choices;
    for (const qm::api::SubtopicDetail& subtopic : page.items) {
        if (!subtopic.id) continue;
        choices.push_back(TopicChoice{kDraftNodeSubtopic, *subtopic.id,
                                      subtopic.title.value_or(QStringLiteral("Subtopic"))});
    }
    co_return choices;
}

QCoro::Task<qm::api::ExamCopyTargetPage> efcTargets(std::shared_ptr<ExamFormatService> formats,
                                                    std::optional<QString> formatId, QString text)
{
    if (!formatId) co_return qm::api::ExamCopyTargetPage{};
    const QString trimmed = text.trimmed();
    auto read =
        formats->copyTargets(*formatId, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
    co_return co_await std::move(read);
}

QHash<QString, QString> efcTitles(const std::optional<qm::api::ExamFormatFeasibilityDto>& answer)
{
    QHash<QString, QString> titles;
    if (!answer) return titles;
    for (const auto& paper : answer->papers.value_or(std::vector<qm::api::PaperFeasibilityDto>{}))
        for (const auto& section : paper.sections.value_or(std::vector<qm::api::SectionFeasibilityDto>{}))
            for (const auto& source : section.sources.value_or(std::vector<qm::api::SourceFeasibilityDto>{}))
                if (source.nodeId && source.title) titles.insert(*source.nodeId, *source.title);
    return titles;
}

} // namespace

ExamFormatEditorController::ExamFormatEditorController(std::shared_ptr<ExamFormatService> formats,
                                                       std::shared_ptr<ContentHierarchyService> hierarchy,
                                                       QString programme, QString course,
                                                       std::optional<QString> programmeName,
                                                       std::optional<QString> courseName)
    : programmeId(std::move(programme)),
      courseId(std::move(course)),
      programmeTitle(std::move(programmeName)),
      courseTitle(std::move(courseName)),
      _formats(std::move(formats)),
      _hierarchy(std::move(hierarchy))
{}

bool ExamFormatEditorController::isDraft() const
{
    const auto& shown = current();
    return shown && shown->status == kDraft;
}

bool ExamFormatEditorController::canEdit() const
{
    const auto& shown = current();
    return shown && shown->canEdit.value_or(false);
}

QString ExamFormatEditorController::title() const
{
    QStringList parts;
    if (programmeTitle) parts << *programmeTitle;
    if (courseTitle) parts << *courseTitle;
    return parts.join(QStringLiteral(" · "));
}

void ExamFormatEditorController::fail(std::exception_ptr failure)
{
    NoticeService::error(ApiErrorMapper::map(failure).message);
}

Job<> ExamFormatEditorController::load()
{
    const int seq = ++_loadSeq;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _formats->list(courseId, programmeId);
        const std::vector<qm::api::ExamFormatDto> formats = co_await std::move(read);
        if (seq != _loadSeq) co_return;
        std::optional<qm::api::ExamFormatDto> draft;
        std::optional<qm::api::ExamFormatDto> live;
        for (const auto& format : formats) {
            if (!draft && format.status == kDraft) draft = format;
            if (!live && format.status == kPublished) live = format;
        }
        published.set(live);
        auto shown = show(draft ? draft : live);
        co_await std::move(shown);
    } catch (...) {
        if (seq == _loadSeq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (seq == _loadSeq) loading.set(false);
}

Job<> ExamFormatEditorController::show(std::optional<qm::api::ExamFormatDto> format)
{
    current.set(format);
    feasibility.set(std::nullopt);
    if (!format) {
        papers.set({});
    } else {
        auto asked = fetchFeasibility(*format);
        const auto answer = co_await std::move(asked);
        // Another version took the screen meanwhile: its own show builds the drafts.
        const auto& shown = current.peek();
        if (!shown || shown->id != format->id) co_return;
        papers.set(draftFrom(format->spec, efcTitles(answer)));
    }
    dirty.set(false);
    structure.update([](int& n) { ++n; });
}

Job<std::optional<qm::api::ExamFormatFeasibilityDto>>
ExamFormatEditorController::fetchFeasibility(qm::api::ExamFormatDto format)
{
    if (!format.id) co_return std::nullopt;
    const int seq = ++_feasibilitySeq;
    try {
        auto asked = _formats->feasibility(*format.id);
        qm::api::ExamFormatFeasibilityDto answer = co_await std::move(asked);
        const auto& shown = current.peek();
        // Only the newest answer, and only for the version on screen.
        if (seq != _feasibilitySeq || !shown || shown->id != format.id) co_return std::nullopt;
        feasibility.set(answer);
        co_return answer;
    } catch (...) {
        co_return std::nullopt;
    }
}

Job<> ExamFormatEditorController::createFormat()
{
    if (busy.peek()) co_return;
    busy.set(true);
    try {
        std::vector<DraftPaper> first{DraftPaper(QStringLiteral("Paper 1"), 60)};
        auto made = _formats->create(courseId, programmeId, specFrom(first));
        qm::api::ExamFormatDto format = co_await std::move(made);
        auto shown = show(format);
        co_await std::move(shown);
    } catch (...) {
        fail(std::current_exception());
    }
    busy.set(false);
}

bool ExamFormatEditorController::canChange(int paper) const
{
    return isDraft() && canEdit() && paper >= 0 && paper < int(papers.peek().size());
}

void ExamFormatEditorController::changed(bool structural)
{
    ++_edits;
    papers.refresh();
    dirty.set(true);
    if (structural) structure.update([](int& n) { ++n; });
}

void ExamFormatEditorController::addPaper()
{
    if (!isDraft() || !canEdit()) return;
    papers.update([](std::vector<DraftPaper>& list) {
        list.emplace_back(QStringLiteral("Paper ") + QString::number(list.size() + 1), 60);
    });
    changed(true);
}

void ExamFormatEditorController::updatePaper(int paper, std::optional<QString> name,
                                             std::optional<qint64> durationMinutes,
                                             std::optional<QString> instructions, bool clearDuration)
{
    if (!canChange(paper)) return;
    papers.update([&](std::vector<DraftPaper>& list) {
        DraftPaper& p = list[std::size_t(paper)];
        if (name) p.name = *name;
        if (durationMinutes) p.durationMinutes = *durationMinutes;
        if (clearDuration) p.durationMinutes.reset();
        if (instructions) p.instructions = *instructions;
    });
    changed(false);
}

void ExamFormatEditorController::removePaper(int paper)
{
    if (!canChange(paper)) return;
    papers.update([paper](std::vector<DraftPaper>& list) { list.erase(list.begin() + paper); });
    changed(true);
}

void ExamFormatEditorController::putSection(int paper, const DraftSection& section, std::optional<int> index)
{
    if (!canChange(paper)) return;
    auto& sections = papers.peek()[std::size_t(paper)].sections;
    if (index && (*index < 0 || *index >= int(sections.size()))) return;
    papers.update([&](std::vector<DraftPaper>& list) {
        auto& held = list[std::size_t(paper)].sections;
        if (index)
            held[std::size_t(*index)] = section;
        else
            held.push_back(section);
    });
    changed(true);
}

void ExamFormatEditorController::removeSection(int paper, int section)
{
    if (!canChange(paper)) return;
    const auto& sections = papers.peek()[std::size_t(paper)].sections;
    if (section < 0 || section >= int(sections.size())) return;
    papers.update([&](std::vector<DraftPaper>& list) {
        auto& held = list[std::size_t(paper)].sections;
        held.erase(held.begin() + section);
    });
    changed(true);
}

void ExamFormatEditorController::moveSection(int paper, int section, int step)
{
    if (!canChange(paper)) return;
    const int count = int(papers.peek()[std::size_t(paper)].sections.size());
    const int target = section + step;
    if (section < 0 || section >= count || target < 0 || target >= count) return;
    papers.update([&](std::vector<DraftPaper>& list) {
        auto& held = list[std::size_t(paper)].sections;
        DraftSection moved = held[std::size_t(section)];
        held.erase(held.begin() + section);
        held.insert(held.begin() + target, std::move(moved));
    });
    changed(true);
}

Job<bool> ExamFormatEditorController::saveSteps()
{
    const auto shown = current.peek();
    if (!shown || !shown->id || shown->status != kDraft || !shown->canEdit.value_or(false)) co_return false;
    const int editsAtStart = _edits;
    try {
        auto sent = _formats->update(*shown->id, specFrom(papers.peek()));
        qm::api::ExamFormatDto saved = co_await std::move(sent);
        current.set(saved);
        // An edit typed while the save ran is not on the server yet.
        if (_edits == editsAtStart) dirty.set(false);
    } catch (...) {
        fail(std::current_exception());
        co_return false;
    }
    co_return true;
}

Job<bool> ExamFormatEditorController::save()
{
    if (busy.peek()) co_return false;
    busy.set(true);
    auto steps = saveSteps();
    const bool saved = co_await std::move(steps);
    busy.set(false);
    if (!saved) co_return false;
    NoticeService::success(QStringLiteral("Saved"));
    if (const auto shown = current.peek()) {
        // Asked after the busy spell, so it never holds the next action back; an answer that a
        // later version overtook is dropped.
        auto asked = fetchFeasibility(*shown);
        co_await std::move(asked);
    }
    co_return true;
}

Job<> ExamFormatEditorController::publish()
{
    if (busy.peek()) co_return;
    busy.set(true);
    bool savedNow = false;
    while (dirty.peek()) {
        auto steps = saveSteps();
        if (!(co_await std::move(steps))) {
            busy.set(false);
            co_return;
        }
        savedNow = true;
    }
    if (savedNow) NoticeService::success(QStringLiteral("Saved"));
    const auto shown = current.peek();
    if (shown && shown->id && shown->status == kDraft && shown->canEdit.value_or(false)) {
        try {
            auto sent = _formats->publish(*shown->id);
            qm::api::ExamFormatDto done = co_await std::move(sent);
            current.set(done);
            published.set(done);
            structure.update([](int& n) { ++n; });
            NoticeService::success(QStringLiteral("Published. Papers can be generated from it now."));
        } catch (...) {
            fail(std::current_exception());
        }
    }
    busy.set(false);
    // Edits saved on the way change what the library must supply: the lines follow the saved
    // version, not the answer taken before the edits.
    if (savedNow) {
        if (const auto saved = current.peek()) {
            auto asked = fetchFeasibility(*saved);
            co_await std::move(asked);
        }
    }
}

Job<> ExamFormatEditorController::startNewVersion()
{
    const auto live = published.peek();
    if (busy.peek() || !live || !live->id) co_return;
    busy.set(true);
    try {
        auto made = _formats->newVersion(*live->id);
        qm::api::ExamFormatDto draft = co_await std::move(made);
        auto shown = show(draft);
        co_await std::move(shown);
    } catch (...) {
        fail(std::current_exception());
    }
    busy.set(false);
}

Job<> ExamFormatEditorController::discardDraft()
{
    const auto shown = current.peek();
    if (busy.peek() || !shown || !shown->id || shown->status != kDraft) co_return;
    busy.set(true);
    bool gone = false;
    try {
        auto sent = _formats->discard(*shown->id);
        co_await std::move(sent);
        gone = true;
    } catch (...) {
        fail(std::current_exception());
    }
    if (gone) {
        auto again = load();
        co_await std::move(again);
    }
    busy.set(false);
}

Job<> ExamFormatEditorController::copyTo(CopyTarget target)
{
    const auto shown = current.peek();
    if (busy.peek() || !shown || !shown->id) co_return;
    busy.set(true);
    try {
        auto sent = _formats->copy(*shown->id, target.programmeId);
        co_await std::move(sent);
        NoticeService::success(QStringLiteral("Copied to ") + target.name + QStringLiteral(" as a draft. Open it from that exam's subjects."));
    } catch (...) {
        fail(std::current_exception());
    }
    busy.set(false);
}

QCoro::Task<qm::api::ExamCopyTargetPage> ExamFormatEditorController::searchCopyTargets(QString text) const
{
    const auto& shown = current.peek();
    return efcTargets(_formats, shown ? shown->id : std::nullopt, std::move(text));
}

std::optional<qm::api::SectionFeasibilityDto> ExamFormatEditorController::feasibilityOf(int paper,
                                                                                        int section) const
{
    const auto& answer = feasibility();
    if (!answer) return std::nullopt;
    for (const auto& p : answer->papers.value_or(std::vector<qm::api::PaperFeasibilityDto>{})) {
        if (p.position != qint64(paper)) continue;
        for (const auto& s : p.sections.value_or(std::vector<qm::api::SectionFeasibilityDto>{}))
            if (s.position == qint64(section)) return s;
        return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<std::vector<TopicChoice>> ExamFormatEditorController::modules() const
{
    return efcModules(_hierarchy, courseId);
}

QCoro::Task<std::vector<TopicChoice>> ExamFormatEditorController::subtopics(QString moduleId) const
{
    return efcSubtopics(_hierarchy, std::move(moduleId));
}

} // namespace qm
