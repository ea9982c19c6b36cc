#pragma once
// QuestionRemovalAdminService: the administrators' queue of requests to remove a question from
// the bank, with approval and rejection. A thin layer over AdminApi.
//
//   auto removals = registry.find<qm::QuestionRemovalAdminService>();
//   qm::DecodedPage<qm::api::QuestionRemovalRequestDto> waiting = co_await removals->list();
//   co_await removals->reject(requestId, note);   // a blank note is not sent
//
// list reads the first kPageSize pending requests; an answer without a body is an empty first
// page. approve and reject fail on an answer without a body. Keeps no state. UI thread only.
#include "app/core/http/page_decoding.h"

#include "quillmere_api_client/api/admin_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class QuestionRemovalAdminService
{
public:
    static constexpr qint64 kPageSize = 50;

    explicit QuestionRemovalAdminService(std::shared_ptr<qm::api::AdminApi> admin);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::QuestionRemovalRequestDto>> list();
    [[nodiscard]] QCoro::Task<qm::api::QuestionRemovalRequestDto> approve(QString requestId, QString note);
    [[nodiscard]] QCoro::Task<qm::api::QuestionRemovalRequestDto> reject(QString requestId, QString note);

    // The text trimmed; none when nothing is left.
    static std::optional<QString> _blankToNull(const QString& text);

private:
    std::shared_ptr<qm::api::AdminApi> _admin;
};

} // namespace qm
