#include "app/core/http/reply_wait.h"

#include "platform/state/async.h"

#include <QNetworkReply>

#include <memory>

namespace qm {

QCoro::Task<> replyFinished(QNetworkReply* reply)
{
    if (!reply || reply->isFinished()) co_return;
    auto done = std::make_shared<detail::Outcome<void>>();
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [done] { done->succeed({}); }, Qt::SingleShotConnection);
    auto finished = detail::awaitOutcome<void, false>(done);
    co_await std::move(finished);
}

} // namespace qm
