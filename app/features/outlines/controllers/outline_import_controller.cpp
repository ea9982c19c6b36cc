#include "app/features/outlines/controllers/outline_import_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/outline_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/features/outlines/controllers/outline_proposal_controller.h"
#include "platform/state/registry.h"
#include "theme/app_colors.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace qm {

namespace {

const QString kImportPath = QStringLiteral(" \u203a ");

QString importTitleOf(const ImportEntry& entry) { return entry.title.value_or(QString()); }
QString importKeyOf(const ImportEntry& entry) { return entry.key.value_or(QString()); }
QString importQuoted(const QString& text) { return u'"' + text + u'"'; }
const std::vector<ImportEntry>& importChildrenOf(const ImportEntry& entry)
{
    static const std::vector<ImportEntry> none;
    return entry.children ? *entry.children : none;
}
bool importIsTopic(const ImportEntry& entry) { return entry.type == QLatin1String("MODULE"); }
bool importIsSubtopic(const ImportEntry& entry) { return entry.type == QLatin1String("SUBTOPIC"); }
bool importIsPoint(const ImportEntry& entry) { return entry.type == QLatin1String("KP"); }
bool importIsRemoved(const ImportEntry& entry) { return entry.removed.value_or(false); }
bool importChanged(const ImportEntry& entry)
{
    return entry.change && *entry.change != QLatin1String("NONE");
}

// Depth first, the first entry with the key: (its parent, the list that holds it).
bool importFind(const std::vector<ImportEntry>& list, const std::optional<ImportEntry>& parent,
                const QString& key, ImportPlace& out)
{
    for (const ImportEntry& entry : list) {
        if (entry.key && *entry.key == key) {
            out = ImportPlace{parent, list};
            return true;
        }
        if (importFind(importChildrenOf(entry), entry, key, out)) return true;
    }
    return false;
}

// Whether an entry has a changed or pending entry anywhere below it; opens every such entry.
bool importOpenBelow(const ImportEntry& entry, QSet<QString>& open)
{
    bool worth = false;
    for (const ImportEntry& child : importChildrenOf(entry)) {
        const bool below = importOpenBelow(child, open);
        if (importChanged(child) || OutlineImportController::isPending(child) || below) worth = true;
    }
    if (worth && entry.key) open.insert(*entry.key);
    return worth;
}

void importCount(const std::vector<ImportEntry>& list, QMap<QString, int>& counts)
{
    for (const ImportEntry& entry : list) {
        if (importChanged(entry)) ++counts[*entry.change];
        importCount(importChildrenOf(entry), counts);
    }
}

} // namespace

OutlineImportController::Deps OutlineImportController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                          Navigator* navigator, Clock* clock)
{
    return Deps{registry.find<OutlineService>(), navigator, clock};
}

OutlineImportController::OutlineImportController(Deps deps, QString submission, std::optional<QString> given)
    : submissionId(std::move(submission)),
      title(std::move(given)),
      topics([this] {
          const auto& shown = preview.value();
          return shown && shown->topics ? *shown->topics : std::vector<ImportEntry>{};
      }),
      unplaced([this] {
          const auto& shown = preview.value();
          return shown && shown->unplaced ? *shown->unplaced : std::vector<ImportLine>{};
      }),
      status([this] {
          const auto& shown = preview.value();
          return shown ? shown->status : std::nullopt;
      }),
      label([this] {
          const auto& shown = preview.value();
          return shown && shown->label ? *shown->label : QStringLiteral("Import");
      }),
      canDecide([this] {
          const auto& shown = preview.value();
          return shown && shown->canDecide.value_or(false);
      }),
      isOpen([this] { return status() == QStringLiteral("READY"); }),
      canEdit([this] { return canDecide() && isOpen(); }),
      isAligning([this] { return status() == QStringLiteral("ALIGNING"); }),
      undecided([this] {
          const auto& shown = preview.value();
          return shown ? shown->undecided.value_or(0) : qint64(0);
      }),
      canApply([this] { return canDecide() && isOpen() && undecided() == 0 && !applying(); }),
      changeCounts([this] {
          QMap<QString, int> counts;
          importCount(topics(), counts);
          return counts;
      }),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

bool OutlineImportController::isNew(const ImportEntry& entry)
{
    return entry.key && entry.key->startsWith(QLatin1String("OP:"));
}

bool OutlineImportController::isPending(const ImportEntry& entry)
{
    return entry.decision == QStringLiteral("PENDING") && entry.opId && !entry.hand.value_or(false);
}

std::optional<QString> OutlineImportController::changeLabel(const ImportEntry& entry)
{
    const QString change = entry.change.value_or(QString());
    if (change == QLatin1String("NEW")) return QStringLiteral("New");
    if (change == QLatin1String("MOVED")) return QStringLiteral("Moved");
    if (change == QLatin1String("RENAMED")) return QStringLiteral("Renamed");
    if (change == QLatin1String("MERGED")) return QStringLiteral("Folded in");
    if (change == QLatin1String("REMOVED")) return QStringLiteral("Removed");
    return std::nullopt;
}

QString OutlineImportController::kindOf(const ImportEntry& entry)
{
    if (importIsTopic(entry)) return QStringLiteral("topic");
    if (importIsSubtopic(entry)) return QStringLiteral("subtopic");
    return QStringLiteral("point");
}

QString OutlineImportController::childKindOf(const ImportEntry& entry)
{
    if (importIsTopic(entry)) return QStringLiteral("subtopic");
    if (importIsSubtopic(entry)) return QStringLiteral("point");
    return {};
}

QString OutlineImportController::changeSummary(const QMap<QString, int>& counts)
{
    struct Word
    {
        const char* change;
        const char* word;
    };
    static const Word words[] = {{"NEW", " new"},
                                 {"MOVED", " moved"},
                                 {"RENAMED", " renamed"},
                                 {"MERGED", " folded in"},
                                 {"REMOVED", " removed"}};
    QStringList parts;
    for (const Word& w : words) {
        const int n = counts.value(QString::fromLatin1(w.change));
        if (n > 0) parts << QString::number(n) + QString::fromLatin1(w.word);
    }
    if (parts.isEmpty()) return QStringLiteral("Nothing changes yet.");
    return parts.join(QStringLiteral(", ")) + u'.';
}

QString OutlineImportController::decisionLine(qint64 undecided, qint64 unplaced)
{
    if (undecided == 0) return QStringLiteral("Everything is decided.");
    const qint64 waiting = undecided - unplaced;
    QStringList parts;
    if (waiting > 0)
        parts << QString::number(waiting) + (waiting == 1 ? QStringLiteral(" suggestion waits")
                                                          : QStringLiteral(" suggestions wait")) +
                                             QStringLiteral(" for a decision");
    if (unplaced > 0)
        parts << QString::number(unplaced) + (unplaced == 1 ? QStringLiteral(" item needs")
                                                            : QStringLiteral(" items need")) +
                                              QStringLiteral(" a place");
    return parts.join(QStringLiteral("; ")) + u'.';
}

QString OutlineImportController::statusSentence(const std::optional<QString>& status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("APPLIED")) return QStringLiteral("Applied. This is the outline as it is now.");
    if (s == QLatin1String("WITHDRAWN")) return QStringLiteral("Withdrawn. Nothing from it was applied.");
    if (s == QLatin1String("SUPERSEDED"))
        return QStringLiteral("Replaced by a newer outline for the same course.");
    if (s == QLatin1String("FAILED")) return QStringLiteral("This outline could not be read.");
    return {};
}

void OutlineImportController::onInit() { load(); }

void OutlineImportController::onClose() { _pollTimer.cancel(); }

Job<> OutlineImportController::loadJob()
{
    error.set(std::nullopt);
    if (!preview.peek()) loading.set(true);
    const quint64 read = ++_reads;
    const quint64 changesAtStart = _changes;
    const bool changingAtStart = busy.peek();
    reading.set(reading.peek() + 1);
    try {
        auto fetching = _deps.outlines->importPreview(submissionId);
        qm::api::OutlinePreviewDto answer = co_await std::move(fetching);
        // An edit or decision that ran meanwhile answered a newer preview than this read may hold;
        // a read started later has been shown already.
        const bool overlapped = changingAtStart || busy.peek() || _changes != changesAtStart;
        if (read > _readShown && !overlapped) {
            _readShown = read;
            const bool aligning = answer.status == QStringLiteral("ALIGNING");
            preview.set(std::move(answer));
            if (aligning) {
                schedulePoll();
            } else {
                _polls = 0;
                if (!_expandedOnce) {
                    _expandedOnce = true;
                    openWhereThingsChange();
                }
            }
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    reading.set(reading.peek() - 1);
    loading.set(false);
}

void OutlineImportController::schedulePoll()
{
    _pollTimer.cancel();
    if (isClosed()) return;
    if (_polls >= kMaxPolls) {
        error.set(kStillComparing);
        return;
    }
    ++_polls;
    QPointer<OutlineImportController> self(this);
    _pollTimer = _clock->start(kPollInterval, [self] {
        if (self && !self->isClosed()) self->load();
    });
}

void OutlineImportController::openWhereThingsChange()
{
    QSet<QString> open = expanded.peek();
    for (const ImportEntry& topic : topics.peek())
        importOpenBelow(topic, open);
    expanded.set(open);
}

void OutlineImportController::toggle(const ImportEntry& entry)
{
    if (!entry.key) return;
    expanded.update([&](QSet<QString>& keys) {
        if (!keys.remove(*entry.key)) keys.insert(*entry.key);
    });
}

bool OutlineImportController::isExpanded(const ImportEntry& entry) const
{
    return entry.key && expanded.value().contains(*entry.key);
}

ImportPlace OutlineImportController::placeOf(const ImportEntry& entry) const
{
    ImportPlace place;
    if (!entry.key) return place;
    importFind(topics.peek(), std::nullopt, *entry.key, place);
    return place;
}

bool OutlineImportController::canMoveUp(const ImportEntry& entry) const
{
    const ImportPlace place = placeOf(entry);
    return !place.siblings.empty() && importKeyOf(place.siblings.front()) != importKeyOf(entry);
}

bool OutlineImportController::canMoveDown(const ImportEntry& entry) const
{
    const ImportPlace place = placeOf(entry);
    return !place.siblings.empty() && importKeyOf(place.siblings.back()) != importKeyOf(entry);
}

std::vector<std::pair<ImportEntry, OutlineChoice>> OutlineImportController::choices(bool withNew) const
{
    std::vector<std::pair<ImportEntry, OutlineChoice>> out;
    std::function<void(const std::vector<ImportEntry>&, const QString&)> walk =
        [&](const std::vector<ImportEntry>& list, const QString& above) {
            for (const ImportEntry& entry : list) {
                if (importIsRemoved(entry)) continue;
                if (!withNew && isNew(entry)) continue;
                const QString path =
                    above.isEmpty() ? importTitleOf(entry) : above + kImportPath + importTitleOf(entry);
                if (entry.key) out.push_back({entry, OutlineChoice{*entry.key, path}});
                walk(importChildrenOf(entry), path);
            }
        };
    walk(topics.peek(), QString());
    return out;
}

std::vector<OutlineChoice> OutlineImportController::moveTargets(const ImportEntry& entry) const
{
    std::vector<OutlineChoice> out;
    const ImportPlace place = placeOf(entry);
    const QString parentKey = place.parent ? importKeyOf(*place.parent) : QString();
    for (const ImportEntry& topic : topics.peek()) {
        if (importIsRemoved(topic) || !topic.key) continue;
        if (importIsSubtopic(entry)) {
            if (*topic.key != parentKey) out.push_back({*topic.key, importTitleOf(topic)});
        } else if (importIsPoint(entry)) {
            for (const ImportEntry& subtopic : importChildrenOf(topic)) {
                if (importIsRemoved(subtopic) || !subtopic.key || *subtopic.key == parentKey) continue;
                out.push_back({*subtopic.key, importTitleOf(topic) + kImportPath + importTitleOf(subtopic)});
            }
        }
    }
    return out;
}

std::vector<OutlineChoice> OutlineImportController::removalDestinations(const ImportEntry& entry) const
{
    std::vector<OutlineChoice> out;
    for (const auto& [candidate, choice] : choices(false))
        if (candidate.type == entry.type && choice.id != importKeyOf(entry)) out.push_back(choice);
    return out;
}

std::vector<OutlineChoice> OutlineImportController::sameAsTargets() const
{
    std::vector<OutlineChoice> out;
    for (const auto& pair : choices(false))
        out.push_back(pair.second);
    return out;
}

std::vector<OutlineChoice> OutlineImportController::addTargets() const
{
    std::vector<OutlineChoice> out{{QStringLiteral("COURSE"), QStringLiteral("At the top, as a topic")}};
    for (const auto& [entry, choice] : choices(true))
        if (!importIsPoint(entry)) out.push_back(choice);
    return out;
}

std::optional<ImportEntry> OutlineImportController::byKey(const QString& key) const
{
    ImportPlace place;
    if (!importFind(topics.peek(), std::nullopt, key, place)) return std::nullopt;
    for (const ImportEntry& entry : place.siblings)
        if (entry.key == key) return entry;
    return std::nullopt;
}

void OutlineImportController::beginChange()
{
    ++_changes;
    busy.set(true);
}

void OutlineImportController::endChange()
{
    busy.set(false);
    Q_EMIT idle();
}

Job<bool> OutlineImportController::edit(PreviewCall call, std::optional<QString> done)
{
    // One at a time, and none while the import is being applied or withdrawn.
    if (busy.peek() || applying.peek() || withdrawing.peek()) co_return false;
    beginChange();
    bool took = false;
    try {
        auto sending = call();
        qm::api::OutlinePreviewDto answer = co_await std::move(sending);
        preview.set(std::move(answer));
        if (done) NoticeService::success(*done);
        took = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    endChange();
    co_return took;
}

Job<bool> OutlineImportController::decide(DecisionCall call, std::optional<QString> done)
{
    if (busy.peek() || applying.peek() || withdrawing.peek()) co_return false;
    beginChange();
    bool took = false;
    try {
        auto sending = call();
        co_await std::move(sending);
        auto fetching = _deps.outlines->importPreview(submissionId);
        qm::api::OutlinePreviewDto answer = co_await std::move(fetching);
        preview.set(std::move(answer));
        if (done) NoticeService::success(*done);
        took = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    endChange();
    co_return took;
}

Job<bool> OutlineImportController::addTopic(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) co_return false;
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    auto job = edit(
        [outlines, id, trimmed] {
            OutlineService::ImportEdit change;
            change.title = trimmed;
            return outlines->editImport(id, QStringLiteral("ADD"), change);
        },
        std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::addChild(ImportEntry entry, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !entry.key) co_return false;
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    const QString parent = *entry.key;
    auto job = edit(
        [outlines, id, parent, trimmed] {
            OutlineService::ImportEdit change;
            change.parentKey = parent;
            change.title = trimmed;
            return outlines->editImport(id, QStringLiteral("ADD"), change);
        },
        std::nullopt);
    const bool took = co_await std::move(job);
    if (took) expanded.update([&](QSet<QString>& keys) { keys.insert(parent); });
    co_return took;
}

Job<bool> OutlineImportController::rename(ImportEntry entry, QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == importTitleOf(entry).trimmed()) co_return false;
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    const std::optional<QString> key = entry.key;
    auto job = edit(
        [outlines, id, key, trimmed] {
            OutlineService::ImportEdit change;
            change.key = key;
            change.title = trimmed;
            return outlines->editImport(id, QStringLiteral("RENAME"), change);
        },
        std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::moveTo(ImportEntry entry, OutlineChoice choice)
{
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    const std::optional<QString> key = entry.key;
    const QString to = choice.id;
    auto job = edit(
        [outlines, id, key, to] {
            OutlineService::ImportEdit change;
            change.key = key;
            change.toKey = to;
            return outlines->editImport(id, QStringLiteral("MOVE"), change);
        },
        importQuoted(importTitleOf(entry)) + QStringLiteral(" will move to ") + choice.label + u'.');
    const bool took = co_await std::move(job);
    if (took) expanded.update([&](QSet<QString>& keys) { keys.insert(to); });
    co_return took;
}

Job<bool> OutlineImportController::shift(ImportEntry entry, int by)
{
    const ImportPlace place = placeOf(entry);
    std::vector<QString> keys;
    for (const ImportEntry& sibling : place.siblings)
        keys.push_back(importKeyOf(sibling));
    const auto found = std::find(keys.begin(), keys.end(), importKeyOf(entry));
    if (!entry.key || found == keys.end()) co_return false;
    const int from = int(found - keys.begin());
    const int to = from + by;
    if (to < 0 || to >= int(keys.size())) co_return false;
    const QString moving = keys[std::size_t(from)];
    keys.erase(keys.begin() + from);
    keys.insert(keys.begin() + to, moving);
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    const std::optional<QString> parentKey = place.parent ? place.parent->key : std::nullopt;
    auto job = edit(
        [outlines, id, parentKey, keys] {
            OutlineService::ImportEdit change;
            change.parentKey = parentKey;
            change.orderKeys = keys;
            return outlines->editImport(id, QStringLiteral("ORDER"), change);
        },
        std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::undo(ImportEntry entry)
{
    if (!entry.opId || !entry.hand.value_or(false)) co_return false;
    const auto outlines = _deps.outlines;
    const QString id = submissionId;
    const QString op = *entry.opId;
    auto job = edit([outlines, id, op] { return outlines->undoImportEdit(id, op); },
                    QStringLiteral("Change taken back."));
    co_return co_await std::move(job);
}

Job<OutlineImportController::Removal> OutlineImportController::remove(ImportEntry entry,
                                                                      std::optional<OutlineChoice> into)
{
    if (busy.peek() || applying.peek() || withdrawing.peek()) co_return Removal::failed;
    beginChange();
    removalBlocker.set(std::nullopt);
    Removal result = Removal::failed;
    try {
        OutlineService::ImportEdit change;
        change.key = entry.key;
        if (into) change.intoKey = into->id;
        auto sending = _deps.outlines->editImport(submissionId, QStringLiteral("REMOVE"), change);
        qm::api::OutlinePreviewDto answer = co_await std::move(sending);
        preview.set(std::move(answer));
        result = Removal::done;
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (!into && mapped.code == QStringLiteral("OUTLINE_NODE_IN_USE")) {
            removalBlocker.set(mapped.message);
            result = Removal::needsDestination;
        } else {
            NoticeService::error(mapped.message);
        }
    }
    endChange();
    co_return result;
}

namespace {

QCoro::Task<> importDecide(std::shared_ptr<OutlineService> outlines, QString opId, bool accepted)
{
    const auto decision = accepted ? OutlineService::Decision::ACCEPTED : OutlineService::Decision::REJECTED;
    co_await outlines->decide(opId, decision);
}

QCoro::Task<> importMatch(std::shared_ptr<OutlineService> outlines, QString opId, QString nodeId,
                          QString type)
{
    // A type outside the request's values fails here, before anything is sent.
    const auto nodeType = qm::api::valueOfDecideOutlineOpRequestNodeTypeEnum(type);
    co_await outlines->matchTo(opId, nodeId, nodeType);
}

QCoro::Task<> importAddUnder(std::shared_ptr<OutlineService> outlines, QString opId,
                             std::optional<ImportEntry> parent)
{
    OutlineService::AddUnderOptions options;
    if (!parent) {
        options.parentType = OutlineService::ParentType::COURSE;
    } else if (OutlineImportController::isNew(*parent)) {
        options.parentOpId = parent->opId;
    } else {
        options.parentType =
            qm::api::valueOfDecideOutlineOpRequestParentTypeEnum(parent->type.value_or(QString()));
        options.parentId = parent->nodeId;
    }
    co_await outlines->addUnder(opId, options);
}

QCoro::Task<> importAcceptTheRest(std::shared_ptr<OutlineService> outlines, QString submissionId)
{
    const qm::api::OutlineProposalDto proposal = co_await outlines->proposal(submissionId);
    for (const qm::api::OutlineOpDto& op : proposal.ops.value_or(std::vector<qm::api::OutlineOpDto>{})) {
        if (op.decision != qm::api::OutlineOpDtoDecisionEnum::PENDING) continue;
        if (op.opType == qm::api::OutlineOpDtoOpTypeEnum::UNMATCHED) continue;
        if (!op.opId) continue;
        co_await outlines->decide(*op.opId, OutlineService::Decision::ACCEPTED);
    }
}

} // namespace

Job<> OutlineImportController::sendElsewhere(ImportEntry entry, QString reason, OutlinePickRunner pick)
{
    const QString kind = kindOf(entry);
    OutlinePickRequest request;
    request.title =
        QStringLiteral("Where should ") + importQuoted(importTitleOf(entry)) + QStringLiteral(" go?");
    request.intro =
        reason +
        QStringLiteral(" Pick the ") + kind +
                       QStringLiteral(" that takes it: everything under it and filed at it moves there.");
    request.choices = removalDestinations(entry);
    request.emptyText =
        QStringLiteral("There is no other ") + kind + QStringLiteral(" to send it to. Add one first.");
    auto asking = pick(std::move(request));
    const std::optional<OutlineChoice> choice = co_await std::move(asking);
    if (!choice) co_return;
    co_await remove(std::move(entry), choice);
}

Job<> OutlineImportController::removeFlow(ImportEntry entry, ConfirmDialogRunner confirm,
                                          OutlinePickRunner pick)
{
    if (!confirm || !pick) co_return;
    const QString title = importQuoted(importTitleOf(entry));
    const qint64 questions = entry.questionCount.value_or(0);
    if (!isNew(entry) && questions > 0) {
        const QString reason =
            (questions == 1 ? QStringLiteral("1 question is")
                            : QString::number(questions) + QStringLiteral(" questions are")) +
             QStringLiteral(" filed under it.");
        co_await sendElsewhere(std::move(entry), reason, pick);
        co_return;
    }
    ConfirmDialogRequest request;
    if (isNew(entry)) {
        request.title = QStringLiteral("Leave out ") + title + u'?';
        request.text = QStringLiteral("It will not be added.");
        request.confirmLabel = QStringLiteral("Leave out");
        request.destructive = true;
        request.confirmIcon = QMIconKind::close;
    } else {
        request.title = QStringLiteral("Remove ") + title + u'?';
        request.text = QStringLiteral("It goes when you apply this import") +
            (importIsPoint(entry) ? QString() : QStringLiteral(", with anything inside it")) + u'.';
        request.confirmLabel = QStringLiteral("Remove");
        request.destructive = true;
        request.confirmIcon = QMIconKind::close;
    }
    request.cancelLabel = QStringLiteral("Cancel");
    auto asking = confirm(std::move(request));
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    const Removal result = co_await remove(entry, std::nullopt);
    if (result != Removal::needsDestination) co_return;
    const QString reason = removalBlocker.peek().value_or(QStringLiteral("Something is filed under it."));
    co_await sendElsewhere(std::move(entry), reason, pick);
}

Job<bool> OutlineImportController::decideOp(QString opId, bool accepted)
{
    const auto outlines = _deps.outlines;
    auto job =
        decide([outlines, opId, accepted] { return importDecide(outlines, opId, accepted); }, std::nullopt);
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::accept(ImportEntry entry)
{
    if (!entry.opId) co_return false;
    co_return co_await decideOp(*entry.opId, true);
}

Job<bool> OutlineImportController::reject(ImportEntry entry)
{
    if (!entry.opId) co_return false;
    co_return co_await decideOp(*entry.opId, false);
}

Job<bool> OutlineImportController::leaveOut(ImportLine line)
{
    if (!line.opId) co_return false;
    co_return co_await decideOp(*line.opId, false);
}

Job<bool> OutlineImportController::sameAs(ImportLine line, OutlineChoice choice)
{
    const std::optional<ImportEntry> entry = byKey(choice.id);
    if (!line.opId || !entry || !entry->nodeId) co_return false;
    const auto outlines = _deps.outlines;
    const QString op = *line.opId;
    const QString nodeId = *entry->nodeId;
    const QString type = entry->type.value_or(QString());
    auto job = decide([outlines, op, nodeId, type] { return importMatch(outlines, op, nodeId, type); },
                      importQuoted(line.outlineTitle.value_or(QString())) +
                          QStringLiteral(" is ") + choice.label + u'.');
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::placeUnder(ImportLine line, OutlineChoice choice)
{
    if (!line.opId) co_return false;
    const QString quoted = importQuoted(line.outlineTitle.value_or(QString()));
    std::optional<ImportEntry> parent;
    QString done = quoted + QStringLiteral(" will be added as a topic.");
    if (choice.id != QLatin1String("COURSE")) {
        parent = byKey(choice.id);
        if (!parent) co_return false;
        done = quoted + QStringLiteral(" will be added under ") + choice.label + u'.';
    }
    const auto outlines = _deps.outlines;
    const QString op = *line.opId;
    auto job = decide([outlines, op, parent] { return importAddUnder(outlines, op, parent); }, done);
    co_return co_await std::move(job);
}

Job<bool> OutlineImportController::acceptTheRest()
{
    if (busy.peek() || applying.peek() || withdrawing.peek()) co_return false;
    beginChange();
    bool took = false;
    try {
        auto deciding = importAcceptTheRest(_deps.outlines, submissionId);
        co_await std::move(deciding);
        auto fetching = _deps.outlines->importPreview(submissionId);
        qm::api::OutlinePreviewDto answer = co_await std::move(fetching);
        preview.set(std::move(answer));
        took = true;
    } catch (...) {
        // What was decided before the failure stays decided.
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    endChange();
    co_return took;
}

Job<> OutlineImportController::apply()
{
    if (!canApply.peek() || withdrawing.peek()) co_return;
    applying.set(true);
    // An edit or decision on its way first: what is applied is what the curator sees.
    while (busy.peek())
        co_await qCoro(this, &OutlineImportController::idle);
    if (canDecide.peek() && isOpen.peek() && undecided.peek() == 0) {
        try {
            auto applyingCall = _deps.outlines->apply(submissionId);
            const qm::api::ApplyOutlineResultDto result = co_await std::move(applyingCall);
            NoticeService::success(OutlineProposalController::describeResult(result));
            ++_changes;
            auto fetching = _deps.outlines->importPreview(submissionId);
            qm::api::OutlinePreviewDto answer = co_await std::move(fetching);
            preview.set(std::move(answer));
        } catch (...) {
            NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        }
    }
    applying.set(false);
}

Job<> OutlineImportController::withdraw()
{
    // Once, and never while an apply runs.
    if (withdrawing.peek() || applying.peek()) co_return;
    withdrawing.set(true);
    while (busy.peek())
        co_await qCoro(this, &OutlineImportController::idle);
    try {
        auto sending = _deps.outlines->withdraw(submissionId);
        co_await std::move(sending);
        NoticeService::success(QStringLiteral("Withdrawn. The outline is unchanged."));
        ++_changes;
        auto fetching = _deps.outlines->importPreview(submissionId);
        qm::api::OutlinePreviewDto answer = co_await std::move(fetching);
        preview.set(std::move(answer));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    withdrawing.set(false);
}

Job<> OutlineImportController::openLineByLine()
{
    auto shown =
        NavigationService(_deps.navigator).toNamedForResult(Routes::outlineProposalPath(submissionId));
    co_await std::move(shown);
    co_await loadJob();
}

} // namespace qm
