#include "app/features/question_bank/controllers/question_compose_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QString mapped() { return ApiErrorMapper::map(std::current_exception()).message; }

QString normalTitle(const std::optional<QString>& title)
{
    return title.value_or(QString()).trimmed().toLower();
}

} // namespace

QuestionComposeController::Deps QuestionComposeController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                              std::function<void()> back)
{
    Deps deps;
    deps.bank = registry.find<QuestionBankService>();
    deps.hierarchy = registry.find<ContentHierarchyService>();
    deps.back = std::move(back);
    return deps;
}

QuestionComposeController::QuestionComposeController(Deps deps, std::optional<QString> space,
                                                     std::optional<QString> course)
    : spaceId(std::move(space)),
      courseId(std::move(course)),
      hasQueue([this] { return queueIndex() >= 0 && queueIndex() < int(queue().size()); }),
      queueLabel([this]() -> QString {
          if (!hasQueue()) return {};
          return QString::number(queueIndex() + 1) + QStringLiteral(" of ") + QString::number(queue().size());
      }),
      currentIsPassage([this] { return hasQueue() && queue()[std::size_t(queueIndex())].isPassage; }),
      currentNeedsPassage([this] {
          if (!hasQueue()) return false;
          const ParsedQuestion& item = queue()[std::size_t(queueIndex())];
          return !item.isPassage && item.passageKey.has_value() && !stimulusId().has_value();
      }),
      currentText([this] { return textOf(options(), target(), stem(), explanation()); }),
      blocker([this]() -> std::optional<QString> {
          if (currentIsPassage())
              return QStringLiteral("This is a passage, not a question — save it as a passage.");
          if (stem().trimmed().isEmpty()) return QStringLiteral("Write the question first.");
          for (const QString& option : options())
              if (option.trimmed().isEmpty()) return QStringLiteral("Fill in all four options.");
          if (!correctIndex()) return QStringLiteral("Mark which option is correct.");
          if (!moduleId() && !subtopicId())
              return QStringLiteral("Choose a topic — a question filed nowhere can never appear in a test.");
          return std::nullopt;
      }),
      _deps(std::move(deps))
{}

QString QuestionComposeController::labelOf(ComposeTarget part)
{
    switch (part) {
    case ComposeTarget::stem:
        return QStringLiteral("Question");
    case ComposeTarget::optionA:
        return QStringLiteral("A");
    case ComposeTarget::optionB:
        return QStringLiteral("B");
    case ComposeTarget::optionC:
        return QStringLiteral("C");
    case ComposeTarget::optionD:
        return QStringLiteral("D");
    case ComposeTarget::explanation:
        return QStringLiteral("Explanation");
    }
    return {};
}

QString QuestionComposeController::textOf(const std::vector<QString>& options, ComposeTarget part,
                                          const QString& stem, const QString& explanation)
{
    switch (part) {
    case ComposeTarget::stem:
        return stem;
    case ComposeTarget::explanation:
        return explanation;
    default: {
        const auto index = std::size_t(int(part) - int(ComposeTarget::optionA));
        return index < options.size() ? options[index] : QString();
    }
    }
}

void QuestionComposeController::notify(bool ok, const QString& message)
{
    if (_deps.notice) {
        _deps.notice(ok, message);
        return;
    }
    if (ok)
        NoticeService::success(message);
    else
        NoticeService::error(message);
}

void QuestionComposeController::onInit()
{
    launch(loadHierarchy());
    launch(loadPassages());
}

Job<> QuestionComposeController::loadHierarchy()
{
    if (!courseId) co_return;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto list = _deps.hierarchy->listModules(*courseId);
        auto page = co_await std::move(list);
        modules.set(std::move(page.items));
    } catch (...) {
        error.set(mapped());
    }
    loading.set(false);
    try {
        auto course = _deps.hierarchy->getCourse(*courseId);
        const auto detail = co_await std::move(course);
        courseIsLibrary.set(detail.library_.value_or(false));
    } catch (...) {
        courseIsLibrary.set(false);
    }
}

Job<> QuestionComposeController::loadPassages()
{
    if (!spaceId || !courseId) co_return;
    try {
        auto list = _deps.bank->listPassages(*courseId, *spaceId);
        passages.set(co_await std::move(list));
    } catch (...) {
        passages.set({});
    }
}

void QuestionComposeController::putEditor(int caret)
{
    _caret = caret;
    editorEpoch.set(editorEpoch.peek() + 1);
}

void QuestionComposeController::selectTarget(ComposeTarget part)
{
    target.set(part);
    putEditor(int(currentText.peek().size()));
}

void QuestionComposeController::setCurrentText(const QString& text)
{
    switch (target.peek()) {
    case ComposeTarget::stem:
        stem.set(text);
        break;
    case ComposeTarget::explanation:
        explanation.set(text);
        break;
    default: {
        const auto index = std::size_t(int(target.peek()) - int(ComposeTarget::optionA));
        options.update([&](std::vector<QString>& all) {
            if (index < all.size()) all[index] = text;
        });
    }
    }
}

void QuestionComposeController::insertSnippet(const QString& snippet, int back, int start, int end)
{
    QString text = currentText.peek();
    const int length = int(text.size());
    int from = start < 0 ? length : std::min(start, length);
    int to = end < 0 ? length : std::min(end, length);
    if (to < from) std::swap(from, to);
    text.replace(from, to - from, snippet);
    setCurrentText(text);
    putEditor(std::clamp(from + int(snippet.size()) - back, 0, int(text.size())));
}

void QuestionComposeController::markCorrect(int index)
{
    if (index >= 0 && index < 4) correctIndex.set(index);
}

Job<> QuestionComposeController::selectModule(std::optional<QString> id)
{
    moduleId.set(id);
    subtopicId.set(std::nullopt);
    subtopics.set({});
    if (!id) co_return;
    co_await loadSubtopics(*id);
}

Job<> QuestionComposeController::loadSubtopics(QString id)
{
    try {
        auto list = _deps.hierarchy->listSubtopics(id);
        auto page = co_await std::move(list);
        // A module chosen since has its own list coming.
        if (moduleId.peek() != id) co_return;
        subtopics.set(std::move(page.items));
    } catch (...) {
        if (moduleId.peek() != id) co_return;
        error.set(mapped());
    }
}

Job<> QuestionComposeController::checkForDuplicates()
{
    const QString asked = stem.peek().trimmed();
    if (!spaceId || !courseId || asked.size() < 12) {
        similar.set({});
        co_return;
    }
    const quint64 resets = _resets;
    std::vector<qm::api::SimilarQuestionDto> found;
    try {
        auto call = _deps.bank->findSimilar(*courseId, *spaceId, asked);
        found = co_await std::move(call);
    } catch (...) {
        found.clear();
    }
    // Only for the stem asked about, and never for a question already saved.
    if (resets != _resets || stem.peek().trimmed() != asked) co_return;
    similar.set(std::move(found));
}

void QuestionComposeController::clearPassage()
{
    stimulusId.set(std::nullopt);
    stimulusPosition.set(std::nullopt);
    passageTitle.set(std::nullopt);
    passageContent.set(std::nullopt);
}

Job<> QuestionComposeController::choosePassage(std::optional<QString> id)
{
    if (!id) {
        clearPassage();
        co_return;
    }
    std::optional<qm::api::StimulusSummaryDto> summary;
    for (const auto& passage : passages.peek())
        if (passage.id == id) summary = passage;
    stimulusId.set(id);
    stimulusPosition.set(summary ? summary->questionCount.value_or(0) : 0);
    if (const auto known = _passageTexts.constFind(*id); known != _passageTexts.constEnd()) {
        passageTitle.set(known->title);
        passageContent.set(known->content);
        co_return;
    }
    passageTitle.set(summary ? summary->title : std::nullopt);
    passageContent.set(summary ? summary->snippet : std::nullopt);
    try {
        auto call = _deps.bank->getStimulus(*id);
        const auto detail = co_await std::move(call);
        const PassageText text{detail.content.value_or(QString()), detail.title};
        _passageTexts.insert(*id, text);
        if (stimulusId.peek() != id) co_return;
        passageTitle.set(text.title);
        passageContent.set(text.content);
    } catch (...) {
        // The summary's texts stay.
    }
}

Job<bool> QuestionComposeController::writeNewPassage(QString content, std::optional<QString> title)
{
    if (!spaceId || !courseId) co_return false;
    std::optional<QString> id;
    try {
        auto call = _deps.bank->createStimulus({*spaceId, *courseId, title, content});
        const auto created = co_await std::move(call);
        id = created.id;
    } catch (...) {
        notify(false, mapped());
        co_return false;
    }
    if (!id) co_return false;
    _passageTexts.insert(*id, {content, title});
    qm::api::StimulusSummaryDto summary;
    summary.id = id;
    summary.title = title;
    summary.snippet = content;
    summary.questionCount = 0;
    passages.update([&](std::vector<qm::api::StimulusSummaryDto>& all) { all.insert(all.begin(), summary); });
    co_await choosePassage(id);
    notify(true, QStringLiteral("Passage saved. Now write its questions."));
    co_return true;
}

bool QuestionComposeController::startBatch(const QString& text)
{
    ParseResult read = QuestionBlockParser::parse(text);
    const bool anyFailure = !read.failures.empty();
    const auto failed = read.failures.size();
    failures.set(std::move(read.failures));
    if (read.questions.empty()) {
        notify(false,
               anyFailure ? QStringLiteral("None of that could be read as a question. See what failed below.")
                          : QStringLiteral("Nothing here looked like a question."));
        queue.set({});
        queueIndex.set(-1);
        return false;
    }
    queue.set(std::move(read.questions));
    queueIndex.set(0);
    loadFromQueue();
    if (anyFailure)
        notify(false,
               QString::number(failed) + QStringLiteral(" block(s) could not be read — listed below."));
    return true;
}

void QuestionComposeController::loadFromQueue()
{
    const int index = queueIndex.peek();
    if (index < 0 || index >= int(queue.peek().size())) return;
    const ParsedQuestion item = queue.peek()[std::size_t(index)];
    stem.set(item.stem);
    explanation.set(QString());
    options.set(item.isPassage || item.options.size() != 4 ? std::vector<QString>(4) : item.options);
    correctIndex.set(item.isPassage ? std::nullopt : item.answerIndex);
    std::optional<QString> attached;
    if (!item.isPassage && item.passageKey)
        if (const auto saved = _savedPassageIds.constFind(*item.passageKey);
            saved != _savedPassageIds.constEnd())
            attached = *saved;
    stimulusId.set(attached);
    stimulusPosition.set(attached ? std::optional<qint64>(item.passageOrder) : std::nullopt);
    if (attached && _passageTexts.contains(*attached)) {
        passageTitle.set(_passageTexts.value(*attached).title);
        passageContent.set(_passageTexts.value(*attached).content);
    } else {
        passageTitle.set(std::nullopt);
        passageContent.set(std::nullopt);
    }
    target.set(ComposeTarget::stem);
    putEditor(int(item.stem.size()));
    if (item.topic && !item.topic->trimmed().isEmpty()) {
        const QString wanted = item.topic->trimmed().toLower();
        for (const auto& module : modules.peek()) {
            if (!module.id || normalTitle(module.title) != wanted) continue;
            // A module picked by the topic line brings its own subtopics: none of the previous
            // module's may stay chosen.
            if (moduleId.peek() != module.id) launch(selectModule(module.id));
            break;
        }
    }
}

Job<> QuestionComposeController::savePassage()
{
    if (saving.peek() || !currentIsPassage.peek() || !spaceId || !courseId) co_return;
    const ParsedQuestion item = queue.peek()[std::size_t(queueIndex.peek())];
    const QString content = stem.peek().trimmed();
    if (content.isEmpty()) {
        notify(false, QStringLiteral("The passage is empty."));
        co_return;
    }
    saving.set(true);
    error.set(std::nullopt);
    const QString firstLine = item.stem.section(QLatin1Char('\n'), 0, 0).trimmed();
    const std::optional<QString> title = firstLine;
    try {
        auto call = _deps.bank->createStimulus({*spaceId, *courseId, title, content});
        const auto created = co_await std::move(call);
        if (item.passageKey && created.id) {
            _savedPassageIds.insert(*item.passageKey, *created.id);
            _passageTexts.insert(*created.id, {content, title});
        }
        saving.set(false);
        notify(true, QStringLiteral("Passage saved. Its questions will attach to it."));
        queueIndex.set(queueIndex.peek() + 1);
        advanceOrFinish();
    } catch (...) {
        error.set(mapped());
        saving.set(false);
    }
}

void QuestionComposeController::skipQueued()
{
    if (!hasQueue.peek() || saving.peek()) return;
    queueIndex.set(queueIndex.peek() + 1);
    advanceOrFinish();
}

void QuestionComposeController::cancelBatch()
{
    _savedPassageIds.clear();
    queue.set({});
    failures.set({});
    queueIndex.set(-1);
    resetForNext();
}

void QuestionComposeController::advanceOrFinish()
{
    if (hasQueue.peek()) {
        loadFromQueue();
        return;
    }
    const auto length = queue.peek().size();
    queue.set({});
    queueIndex.set(-1);
    resetForNext();
    notify(true, QStringLiteral("Finished the batch of ") + QString::number(length) + QLatin1Char('.'));
}

void QuestionComposeController::resetForNext(bool keepPassage)
{
    ++_resets;
    stem.set(QString());
    explanation.set(QString());
    options.set(std::vector<QString>(4));
    correctIndex.set(std::nullopt);
    if (!keepPassage || !stimulusId.peek())
        clearPassage();
    else
        stimulusPosition.set(stimulusPosition.peek() ? *stimulusPosition.peek() + 1 : 0);
    target.set(ComposeTarget::stem);
    similar.set({});
    putEditor(0);
    proposeToLibrary.set(false);
}

Job<> QuestionComposeController::save()
{
    if (saving.peek()) co_return;
    if (const auto blocked = blocker.peek()) {
        notify(false, *blocked);
        co_return;
    }
    if (!spaceId || !courseId) {
        notify(false, QStringLiteral("This question has no class to belong to."));
        co_return;
    }
    saving.set(true);
    error.set(std::nullopt);
    QuestionBankService::NewQuestion question;
    question.spaceId = *spaceId;
    question.courseId = *courseId;
    question.stem = stem.peek().trimmed();
    const QString why = explanation.peek().trimmed();
    if (!why.isEmpty()) question.explanation = why;
    question.moduleId = moduleId.peek();
    question.subtopicId = subtopicId.peek();
    question.stimulusId = stimulusId.peek();
    question.stimulusPosition = stimulusPosition.peek();
    const auto& written = options.peek();
    for (std::size_t i = 0; i < written.size(); ++i) {
        qm::api::CreateQuestionOptionRequest option;
        option.body = written[i].trimmed();
        option.correct = correctIndex.peek() == int(i);
        question.options.push_back(std::move(option));
    }
    if (courseIsLibrary.peek()) question.proposeToLibrary = proposeToLibrary.peek();
    try {
        auto call = _deps.bank->createQuestion(std::move(question));
        co_await std::move(call);
    } catch (...) {
        error.set(mapped());
        saving.set(false);
        co_return;
    }
    saving.set(false);
    if (hasQueue.peek()) {
        queueIndex.set(queueIndex.peek() + 1);
        advanceOrFinish();
    } else {
        notify(true, QStringLiteral("Question saved."));
        resetForNext(true);
    }
}

void QuestionComposeController::cancel()
{
    if (_deps.back) _deps.back();
}

} // namespace qm
