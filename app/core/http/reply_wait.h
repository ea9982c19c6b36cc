#pragma once
// Waits for a network reply to finish: the caller resumes once, from the reply's first
// `finished`, and a later `finished` (a reply aborted while its answer was already on its way
// can report twice) reaches nobody.
//
//   QNetworkReply* reply = manager->get(request);
//   co_await qm::replyFinished(reply);
#include <QCoro/QCoroTask>

class QNetworkReply;

namespace qm {

[[nodiscard]] QCoro::Task<> replyFinished(QNetworkReply* reply);

} // namespace qm
