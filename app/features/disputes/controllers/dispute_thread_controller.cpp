#include "app/features/disputes/controllers/dispute_thread_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/common/time_labels.h"
#include "platform/state/overlays.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace qm {

DisputeThreadController::DisputeThreadController(std::shared_ptr<DisputeService> disputes, QString id,
                                                 Clock* clock)
    : disputeId(std::move(id)), thread(*clock), _disputes(std::move(disputes)), _clock(clock)
{}

void DisputeThreadController::onInit()
{
    launch(open());
    launch(findAbout());
}

Job<> DisputeThreadController::findAbout()
{
    try {
        auto listing = _disputes->listMine();
        const auto listed = co_await std::move(listing);
        for (const auto& d : listed.items)
            if (d.id == disputeId) {
                about.set(d);
                break;
            }
    } catch (...) {
        // The thread reads without it.
    }
}

QString DisputeThreadController::aboutLine(const qm::api::DisputeSummary& d)
{
    QStringList parts;
    if (d.referenceCode && !d.referenceCode->trimmed().isEmpty())
        parts << QStringLiteral("Ref ") + d.referenceCode->trimmed();
    if (d.courseLabel && !d.courseLabel->trimmed().isEmpty()) parts << d.courseLabel->trimmed();
    return parts.join(QStringLiteral(" · "));
}

void DisputeThreadController::reload()
{
    if (thread().hasValue())
        launch(refresh());
    else
        launch(open());
}

DisputeThreadController::Thread DisputeThreadController::current() const
{
    const auto* shown = thread().get();
    return shown ? *shown : Thread{};
}

DisputeThreadController::Messages DisputeThreadController::messages() const { return current().messages; }
bool DisputeThreadController::canWrite() const { return thread().hasValue() && current().canWrite; }
bool DisputeThreadController::hasEarlier() const { return thread().hasValue() && current().firstPage > 0; }
bool DisputeThreadController::canSend() const
{
    const QString text = draft().trimmed();
    return canWrite() && !sending() && !text.isEmpty() && text.size() <= maxLength;
}

namespace {

QCoro::Task<DisputeThreadController::Thread> openThread(std::shared_ptr<DisputeService> disputes, QString id)
{
    auto first = co_await disputes->messages(id, 0);
    DisputeThreadController::Thread thread;
    thread.canWrite = first.canWrite.value_or(false);
    const qint64 pages = first.totalPages.value_or(1);
    if (pages >= 2) {
        auto last = co_await disputes->messages(id, pages - 1);
        thread.messages = last.items.value_or(DisputeThreadController::Messages{});
        thread.firstPage = pages - 1;
        if (last.canWrite) thread.canWrite = *last.canWrite;
    } else {
        thread.messages = first.items.value_or(DisputeThreadController::Messages{});
    }
    co_return thread;
}

// The newest page, merged into what is shown.
QCoro::Task<DisputeThreadController::Thread> newest(std::shared_ptr<DisputeService> disputes, QString id,
                                                    DisputeThreadController::Thread shown)
{
    auto first = co_await disputes->messages(id, 0);
    qm::api::DisputeMessagePageDto page = first;
    const qint64 pages = first.totalPages.value_or(1);
    if (pages >= 2) page = co_await disputes->messages(id, pages - 1);
    shown.messages = DisputeThreadController::merged(
        std::move(shown.messages), page.items.value_or(DisputeThreadController::Messages{}));
    if (page.canWrite)
        shown.canWrite = *page.canWrite;
    else if (first.canWrite)
        shown.canWrite = *first.canWrite;
    co_return shown;
}

} // namespace

Job<> DisputeThreadController::open()
{
    auto disputes = _disputes;
    const QString id = disputeId;
    auto run = thread.run([disputes, id] { return openThread(disputes, id); });
    co_await std::move(run);
}

Job<> DisputeThreadController::refresh()
{
    if (!thread.peek().hasValue()) {
        auto first = open();
        co_await std::move(first);
        co_return;
    }
    try {
        auto fetched = newest(_disputes, disputeId, current());
        Thread next = co_await std::move(fetched);
        thread.setValue(std::move(next));
    } catch (...) {
        // A failed refresh changes nothing.
    }
}

Job<> DisputeThreadController::earlier()
{
    const Thread shown = current();
    if (shown.firstPage <= 0 || loadingEarlier.peek()) co_return;
    loadingEarlier.set(true);
    std::exception_ptr failure;
    qm::api::DisputeMessagePageDto page;
    try {
        auto fetched = _disputes->messages(disputeId, shown.firstPage - 1);
        page = co_await std::move(fetched);
    } catch (...) {
        failure = std::current_exception();
    }
    loadingEarlier.set(false);
    if (failure) {
        if (!isCancellation(failure))
            showNotice(Notice(failureSentence(failure), NoticeKind::Error, Notice::kDefaultDuration,
                              QStringLiteral("Earlier messages didn't load")));
        co_return;
    }
    Thread next = current();
    next.messages = merged(std::move(next.messages), page.items.value_or(Messages{}));
    next.firstPage = shown.firstPage - 1;
    thread.setValue(std::move(next));
}

Job<> DisputeThreadController::send()
{
    const QString text = draft.peek().trimmed();
    if (text.isEmpty() || text.size() > maxLength || sending.peek() || !canWrite()) co_return;
    sending.set(true);
    std::exception_ptr failure;
    try {
        auto posted = _disputes->postMessage(disputeId, text);
        co_await std::move(posted);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        sending.set(false);
        if (isCancellation(failure)) co_return;
        showNotice(Notice(failureSentence(failure), NoticeKind::Error, Notice::kDefaultDuration,
                          QStringLiteral("Your message wasn't sent")));
        if (failureStatus(failure) == 409) {
            Thread closed = current();
            closed.canWrite = false;
            thread.setValue(std::move(closed));
        }
        co_return;
    }
    draft.set(QString());
    auto again = refresh();
    co_await std::move(again);
    sending.set(false);
}

QString DisputeThreadController::authorLine(const qm::api::DisputeMessageDto& m, const QDateTime& now)
{
    QString line;
    if (m.mine.value_or(false)) {
        line = QStringLiteral("You");
    } else {
        line = m.author && m.author->displayName ? m.author->displayName->trimmed() : QString();
        if (line.isEmpty()) line = QStringLiteral("Someone");
    }
    const QString role = m.authorRole.value_or(QString());
    if (role == u"SME")
        line += QStringLiteral(" · SME");
    else if (role == u"ADMIN")
        line += QStringLiteral(" · admin");
    else if (role == u"TUTOR")
        line += QStringLiteral(" · tutor");
    if (m.createdAt) line += QStringLiteral(" · ") + TimeLabels::when(m.createdAt->toQDateTime(), now);
    return line;
}

DisputeThreadController::Messages DisputeThreadController::merged(Messages shown, const Messages& fetched)
{
    QSet<QString> ids;
    for (const auto& m : shown)
        if (m.id) ids.insert(*m.id);
    for (const auto& m : fetched) {
        if (m.id && ids.contains(*m.id)) continue;
        if (m.id) ids.insert(*m.id);
        shown.push_back(m);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        const qint64 ta = a.createdAt ? a.createdAt->toQDateTime().toMSecsSinceEpoch() : 0;
        const qint64 tb = b.createdAt ? b.createdAt->toQDateTime().toMSecsSinceEpoch() : 0;
        return ta < tb;
    });
    return shown;
}

} // namespace qm
