#include "app/features/outlines/controllers/library_outline_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/outline_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/registry.h"
#include "theme/app_colors.h"

#include <QVariantMap>

namespace qm {

namespace {

const QString kPath = QStringLiteral(" \u203a ");
const QString kOneAtATime = QStringLiteral("Another change is still being saved. Try again in a moment.");

QString outlineTitleOf(const OutlineNode& node) { return node.title.value_or(QString()); }
QString outlineIdOf(const OutlineNode& node) { return node.id.value_or(QString()); }
const std::vector<OutlineNode>& outlineChildrenOf(const OutlineNode& node)
{
    static const std::vector<OutlineNode> none;
    return node.children ? *node.children : none;
}
QString outlineQuoted(const QString& text) { return u'"' + text + u'"'; }
bool outlineIsTopic(const OutlineNode& node) { return node.type == QLatin1String("MODULE"); }
bool outlineIsSubtopic(const OutlineNode& node) { return node.type == QLatin1String("SUBTOPIC"); }

} // namespace

LibraryOutlineController::Deps LibraryOutlineController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                            Navigator* navigator)
{
    return Deps{registry.find<OutlineService>(), navigator};
}

LibraryOutlineController::LibraryOutlineController(Deps deps, QString course, std::optional<QString> given)
    : courseId(std::move(course)),
      givenTitle(std::move(given)),
      topics([this] {
          const auto& shown = outline.value();
          return shown && shown->topics ? *shown->topics : std::vector<OutlineNode>{};
      }),
      title([this] {
          const auto& shown = outline.value();
          if (shown && shown->title) return *shown->title;
          return givenTitle.value_or(QStringLiteral("Outline"));
      }),
      importsWaiting([this] {
          const auto& shown = outline.value();
          return shown ? shown->importsWaiting.value_or(0) : qint64(0);
      }),
      canEdit([this] {
          const auto& shown = outline.value();
          // Only an outline the server marks as not editable is read-only.
          return !shown || shown->canEdit.value_or(true);
      }),
      _deps(std::move(deps))
{}

QString LibraryOutlineController::nounOf(const OutlineNode& node)
{
    if (outlineIsTopic(node)) return QStringLiteral("topic");
    if (outlineIsSubtopic(node)) return QStringLiteral("subtopic");
    return QStringLiteral("point");
}

QString LibraryOutlineController::childNounOf(const OutlineNode& node)
{
    if (outlineIsTopic(node)) return QStringLiteral("subtopic");
    if (outlineIsSubtopic(node)) return QStringLiteral("point");
    return {};
}

QString LibraryOutlineController::describeUsage(const qm::api::OutlineRemovalDto& removal)
{
    const qint64 q = removal.questionCount.value_or(0);
    const qint64 o = removal.otherUses.value_or(0);
    const std::vector<QString> courses = removal.coursesUsing.value_or(std::vector<QString>{});
    QStringList parts;
    if (q > 0)
        parts << (q == 1 ? QStringLiteral("1 question") : QString::number(q) + QStringLiteral(" questions"));
    if (o > 0)
        parts << (o == 1 ? QStringLiteral("1 other item")
                         : QString::number(o) + QStringLiteral(" other items"));
    QString filed;
    if (!parts.isEmpty())
        filed = parts.join(QStringLiteral(" and ")) + (q + o == 1 ? QStringLiteral(" is")
                                                                  : QStringLiteral(" are")) +
                                                       QStringLiteral(" filed under it");
    QString using_;
    if (!courses.empty()) {
        QStringList names;
        for (const QString& course : courses)
            names << course;
        using_ = names.join(QStringLiteral(", ")) +
                            (courses.size() == 1 ? QStringLiteral(" uses it") : QStringLiteral(" use it"));
    }
    if (filed.isEmpty() && using_.isEmpty()) return QStringLiteral("Nothing is filed under it.");
    if (using_.isEmpty()) return filed + u'.';
    if (filed.isEmpty()) return using_ + u'.';
    return filed + QStringLiteral(", and ") + using_ + u'.';
}

QString LibraryOutlineController::importHistoryLabel(qint64 waiting)
{
    if (waiting < 1) return QStringLiteral("Import history");
    return QStringLiteral("Import history \u00b7 ") + QString::number(waiting) + QStringLiteral(" waiting");
}

void LibraryOutlineController::onInit() { load(); }

void LibraryOutlineController::show(quint64 sequence, qm::api::LibraryOutlineDto answer)
{
    // Something started later has been shown already: this answer is older than what is shown.
    if (sequence < _shown) return;
    _shown = sequence;
    outline.set(std::move(answer));
}

Job<> LibraryOutlineController::loadJob()
{
    const quint64 sequence = ++_issued;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.outlines->libraryOutline(courseId);
        qm::api::LibraryOutlineDto answer = co_await std::move(reading);
        show(sequence, std::move(answer));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

OutlinePlace LibraryOutlineController::placeOf(const OutlineNode& node) const
{
    const std::vector<OutlineNode> all = topics.peek();
    const QString id = outlineIdOf(node);
    for (const OutlineNode& topic : all) {
        if (topic.id && outlineIdOf(topic) == id) return {std::nullopt, all};
        for (const OutlineNode& child : outlineChildrenOf(topic)) {
            if (child.id && outlineIdOf(child) == id) return {topic, outlineChildrenOf(topic)};
            for (const OutlineNode& grandchild : outlineChildrenOf(child))
                if (grandchild.id && outlineIdOf(grandchild) == id) return {child, outlineChildrenOf(child)};
        }
    }
    return {};
}

bool LibraryOutlineController::canMoveUp(const OutlineNode& node) const
{
    const OutlinePlace place = placeOf(node);
    return !place.siblings.empty() && outlineIdOf(place.siblings.front()) != outlineIdOf(node);
}

bool LibraryOutlineController::canMoveDown(const OutlineNode& node) const
{
    const OutlinePlace place = placeOf(node);
    return !place.siblings.empty() && outlineIdOf(place.siblings.back()) != outlineIdOf(node);
}

std::vector<OutlineChoice> LibraryOutlineController::moveTargets(const OutlineNode& node) const
{
    std::vector<OutlineChoice> choices;
    const OutlinePlace place = placeOf(node);
    const QString parentId = place.parent ? outlineIdOf(*place.parent) : QString();
    if (outlineIsSubtopic(node)) {
        for (const OutlineNode& topic : topics.peek())
            if (topic.id && outlineIdOf(topic) != parentId)
                choices.push_back({outlineIdOf(topic), outlineTitleOf(topic)});
    } else if (!outlineIsTopic(node)) {
        for (const OutlineNode& topic : topics.peek())
            for (const OutlineNode& subtopic : outlineChildrenOf(topic))
                if (subtopic.id && outlineIdOf(subtopic) != parentId)
                    choices.push_back(
                        {outlineIdOf(subtopic), outlineTitleOf(topic) + kPath + outlineTitleOf(subtopic)});
    }
    return choices;
}

std::vector<OutlineChoice> LibraryOutlineController::removalDestinations(const OutlineNode& node) const
{
    std::vector<OutlineChoice> choices;
    const QString id = outlineIdOf(node);
    for (const OutlineNode& topic : topics.peek()) {
        if (outlineIsTopic(node)) {
            if (topic.id && outlineIdOf(topic) != id)
                choices.push_back({outlineIdOf(topic), outlineTitleOf(topic)});
            continue;
        }
        for (const OutlineNode& subtopic : outlineChildrenOf(topic)) {
            if (outlineIsSubtopic(node)) {
                if (subtopic.id && outlineIdOf(subtopic) != id)
                    choices.push_back(
                        {outlineIdOf(subtopic), outlineTitleOf(topic) + kPath + outlineTitleOf(subtopic)});
                continue;
            }
            for (const OutlineNode& point : outlineChildrenOf(subtopic))
                if (point.id && outlineIdOf(point) != id)
                    choices.push_back({outlineIdOf(point), outlineTitleOf(topic) + kPath +
                                                               outlineTitleOf(subtopic) + kPath +
                                                               outlineTitleOf(point)});
        }
    }
    return choices;
}

bool LibraryOutlineController::isExpanded(const OutlineNode& node) const
{
    return node.id && expanded.value().contains(*node.id);
}

void LibraryOutlineController::toggle(const OutlineNode& node)
{
    if (!node.id) return;
    expanded.update([&](QSet<QString>& ids) {
        if (!ids.remove(*node.id)) ids.insert(*node.id);
    });
}

Job<bool> LibraryOutlineController::change(std::function<QCoro::Task<qm::api::LibraryOutlineDto>()> call,
                                           std::optional<QString> done)
{
    if (busy.peek()) {
        // Never dropped unseen: the user hears that the change did not go.
        editError.set(kOneAtATime);
        NoticeService::error(kOneAtATime);
        co_return false;
    }
    if (!canEdit.peek()) co_return false;
    busy.set(true);
    editError.set(std::nullopt);
    const quint64 sequence = ++_issued;
    bool took = false;
    try {
        auto sending = call();
        qm::api::LibraryOutlineDto answer = co_await std::move(sending);
        show(sequence, std::move(answer));
        if (done) NoticeService::success(*done);
        took = true;
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        editError.set(message);
        NoticeService::error(message);
    }
    busy.set(false);
    if (took) editsTaken.set(editsTaken.peek() + 1);
    co_return took;
}

Job<bool> LibraryOutlineController::shift(OutlineNode node, int by)
{
    const OutlinePlace place = placeOf(node);
    std::vector<QString> ids;
    for (const OutlineNode& sibling : place.siblings)
        ids.push_back(outlineIdOf(sibling));
    const auto found = std::find(ids.begin(), ids.end(), outlineIdOf(node));
    if (!node.id || found == ids.end()) co_return false;
    const int from = int(found - ids.begin());
    const int to = from + by;
    if (to < 0 || to >= int(ids.size())) co_return false;
    const QString moving = ids[std::size_t(from)];
    ids.erase(ids.begin() + from);
    ids.insert(ids.begin() + to, moving);
    const std::optional<QString> parentId = place.parent ? place.parent->id : std::nullopt;
    const QString parentType =
        place.parent ? place.parent->type.value_or(QStringLiteral("COURSE")) : QStringLiteral("COURSE");
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    auto job = change([outlines, course, parentType, parentId,
                       ids] { return outlines->orderNodes(course, parentType, parentId, ids); },
                      std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> LibraryOutlineController::moveTo(OutlineNode node, OutlineChoice choice)
{
    if (!node.id) co_return false;
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    const QString type = node.type.value_or(QString());
    const QString id = *node.id;
    const QString to = choice.id;
    auto moving =
        change([outlines, course, type, id, to] { return outlines->moveNode(course, type, id, to); },
               outlineQuoted(outlineTitleOf(node)) + QStringLiteral(" moved to ") + choice.label + u'.');
    const bool took = co_await std::move(moving);
    if (took) expanded.update([&](QSet<QString>& ids) { ids.insert(choice.id); });
    co_return took;
}

Job<bool> LibraryOutlineController::rename(OutlineNode node, QString text)
{
    const QString trimmed = text.trimmed();
    if (!node.id || trimmed.isEmpty() || trimmed == outlineTitleOf(node)) co_return false;
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    const QString type = node.type.value_or(QString());
    const QString id = *node.id;
    auto job = change(
        [outlines, course, type, id, trimmed] { return outlines->renameNode(course, type, id, trimmed); },
        std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> LibraryOutlineController::addChild(OutlineNode node, QString text)
{
    const QString trimmed = text.trimmed();
    if (!node.id || trimmed.isEmpty()) co_return false;
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    const QString parentType = node.type.value_or(QString());
    const QString parentId = *node.id;
    auto adding =
        change([outlines, course, parentType, parentId,
                trimmed] { return outlines->addNode(course, parentType, trimmed, {.parentId = parentId}); },
               std::nullopt);
    const bool took = co_await std::move(adding);
    if (took) expanded.update([&](QSet<QString>& ids) { ids.insert(parentId); });
    co_return took;
}

Job<bool> LibraryOutlineController::addTopic(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) co_return false;
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    auto job = change(
        [outlines, course, trimmed] { return outlines->addNode(course, QStringLiteral("COURSE"), trimmed); },
        std::nullopt);
    co_return co_await std::move(job);
}

Job<std::optional<qm::api::OutlineRemovalDto>> LibraryOutlineController::checkRemoval(OutlineNode node)
{
    if (!node.id) co_return std::nullopt;
    try {
        auto asking = _deps.outlines->removalCheck(courseId, node.type.value_or(QString()), *node.id);
        qm::api::OutlineRemovalDto answer = co_await std::move(asking);
        co_return answer;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    co_return std::nullopt;
}

Job<bool> LibraryOutlineController::remove(OutlineNode node, std::optional<OutlineChoice> into)
{
    if (!node.id) co_return false;
    const auto outlines = _deps.outlines;
    const QString course = courseId;
    const QString type = node.type.value_or(QString());
    const QString id = *node.id;
    const std::optional<QString> intoId = into ? std::optional<QString>(into->id) : std::nullopt;
    const QString done =
        into ? QString(outlineQuoted(outlineTitleOf(node)) +
                       QStringLiteral(" removed; what was filed there is now under ") + into->label + u'.')
             : QString(outlineQuoted(outlineTitleOf(node)) + QStringLiteral(" removed."));
    auto job = change(
        [outlines, course, type, id, intoId] { return outlines->removeNode(course, type, id, intoId); },
        done);
    co_return co_await std::move(job);
}

Job<> LibraryOutlineController::moveFlowJob(OutlineNode node, OutlinePickRunner pick)
{
    if (!pick || busy.peek()) co_return;
    OutlinePickRequest request;
    request.title =
        QStringLiteral("Move ") + outlineQuoted(outlineTitleOf(node)) + QStringLiteral(" to\u2026");
    request.choices = moveTargets(node);
    request.emptyText =
        QStringLiteral("There is nowhere else to move it. Add another ") +
                       (outlineIsSubtopic(node) ? QStringLiteral("topic") : QStringLiteral("subtopic")) +
                        QStringLiteral(" first.");
    auto asking = pick(std::move(request));
    const std::optional<OutlineChoice> choice = co_await std::move(asking);
    if (!choice) co_return;
    co_await moveTo(std::move(node), *choice);
}

Job<> LibraryOutlineController::removeFlowJob(OutlineNode node, ConfirmDialogRunner confirm,
                                              OutlinePickRunner pick)
{
    if (!confirm || !pick || busy.peek()) co_return;
    const std::optional<qm::api::OutlineRemovalDto> removal = co_await checkRemoval(node);
    if (!removal) co_return;
    if (!removal->needsDestination.value_or(false)) {
        auto asking = confirm(ConfirmDialogRequest{
            .title = QStringLiteral("Remove ") + outlineQuoted(outlineTitleOf(node)) + u'?',
                .text = outlineIsTopic(node) || outlineIsSubtopic(node)
                ? QStringLiteral("Nothing is filed under it. Anything inside it goes too.")
                : QStringLiteral("Nothing is filed under it."),
                                 .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Remove"),
                                                                              .destructive = true, .confirmIcon = QMIconKind::close});
        const std::optional<bool> yes = co_await std::move(asking);
        if (yes != true) co_return;
        co_await remove(std::move(node), std::nullopt);
        co_return;
    }
    const QString noun = nounOf(node);
    OutlinePickRequest request;
    request.title =
        QStringLiteral("Where should ") + outlineQuoted(outlineTitleOf(node)) + QStringLiteral(" go?");
    request.intro =
        describeUsage(*removal) +
        QStringLiteral(" Pick the ") + noun +
                       QStringLiteral(" that takes it: everything under it and filed at it moves there.");
    request.choices = removalDestinations(node);
    request.emptyText =
        QStringLiteral("There is no other ") + noun + QStringLiteral(" to send it to. Add one first.");
    auto asking = pick(std::move(request));
    const std::optional<OutlineChoice> choice = co_await std::move(asking);
    if (!choice) co_return;
    co_await remove(std::move(node), choice);
}

Job<std::pair<std::optional<QString>, std::optional<QString>>>
LibraryOutlineController::importOutline(QString name, QString text)
{
    using Answer = std::pair<std::optional<QString>, std::optional<QString>>;
    if (importing.peek()) co_return Answer{};
    const QString label = name.trimmed();
    const QString body = text.trimmed();
    if (label.isEmpty())
        co_return Answer{std::nullopt, QStringLiteral("Give it a name, such as \"MTH 105 - Medicine\".")};
    if (body.isEmpty()) co_return Answer{std::nullopt, QStringLiteral("Paste the outline first.")};
    importing.set(true);
    Answer answer;
    try {
        auto sending = _deps.outlines->submit(courseId, label, body);
        const qm::api::OutlineSubmissionDto created = co_await std::move(sending);
        answer.first = created.submissionId.value_or(QString());
    } catch (...) {
        answer.second = ApiErrorMapper::map(std::current_exception()).message;
    }
    importing.set(false);
    co_return answer;
}

Job<> LibraryOutlineController::importJob(QString name, QString text)
{
    auto sending = importOutline(std::move(name), std::move(text));
    const auto [id, failure] = co_await std::move(sending);
    if (failure) importError.set(failure);
    if (id) {
        importError.set(std::nullopt);
        importedSubmission.set(id);
    }
}

Job<> LibraryOutlineController::openImport(QString submissionId)
{
    auto shown = NavigationService(_deps.navigator)
                     .toNamedForResult(Routes::outlineImportPath(submissionId),
                                       QVariantMap{{QStringLiteral("title"), title.peek()}});
    co_await std::move(shown);
    co_await loadJob();
}

Job<> LibraryOutlineController::openImportHistory()
{
    auto shown = NavigationService(_deps.navigator)
                     .toNamedForResult(Routes::adminOutlineSubmissionsPath(courseId),
                                       QVariantMap{{QStringLiteral("title"), title.peek()}});
    co_await std::move(shown);
    co_await loadJob();
}

} // namespace qm
