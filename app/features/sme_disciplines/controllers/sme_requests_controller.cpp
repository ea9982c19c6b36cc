#include "app/features/sme_disciplines/controllers/sme_requests_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/sme_disciplines_service.h"

namespace qm {

namespace {

QCoro::Task<SmeRequestList> srcPage(std::shared_ptr<SmeDisciplinesService> smes, qint64 page,
                                    SmeRequestList held)
{
    const DecodedPage<qm::api::SmeRequestDto> answer = co_await smes->requests(page, held.status);
    held.items.insert(held.items.end(), answer.items.begin(), answer.items.end());
    held.total = answer.total;
    co_return held;
}

bool srcFilled(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

SmeRequestsController::SmeRequestsController(std::shared_ptr<SmeDisciplinesService> smes)
    : loading([this] { return list().loading; }),
      error([this]() -> std::optional<QString> {
          const auto& state = list();
          if (state.error) return state.error->message;
          if (state.refreshError) return state.refreshError->message;
          return std::nullopt;
      }),
      requests([this] {
          const auto* held = list().get();
          return held ? held->items : std::vector<qm::api::SmeRequestDto>{};
      }),
      total([this] {
          const auto* held = list().get();
          return held ? held->total : qint64(0);
      }),
      _smes(std::move(smes))
{}

void SmeRequestsController::onInit() { reload(); }

Job<> SmeRequestsController::load()
{
    loadingMore.set(false);
    SmeRequestList fresh;
    fresh.status = status.peek();
    // A list of another status is not shown while this one is read.
    const auto* shown = list.peek().get();
    LoadOptions options;
    options.refusalClears = false;
    options.restart = shown && shown->status != fresh.status;
    auto smes = _smes;
    auto run = list.run([smes, fresh] { return srcPage(smes, 0, fresh); }, options);
    co_await std::move(run);
}

Job<> SmeRequestsController::loadMore()
{
    if (loadingMore.peek() || list.running() || !hasMore()) co_return;
    const auto* shown = list.peek().get();
    if (!shown || shown->status != status.peek()) co_return;
    const SmeRequestList held = *shown;
    const qint64 page = qint64(held.items.size()) / pageSize;
    loadingMore.set(true);
    LoadOptions options;
    options.refusalClears = false;
    auto smes = _smes;
    auto run = list.run([smes, page, held] { return srcPage(smes, page, held); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::superseded) co_return; // the newer read owns the flags
    loadingMore.set(false);
    if (outcome == LoadOutcome::failed) {
        const auto failure = list.peek().refreshError;
        list.update([](LoadState<SmeRequestList>& state) { state.refreshError.reset(); });
        NoticeService::error(failure.value_or(ApiError::generic()).message);
    }
}

void SmeRequestsController::show(const QString& chosen)
{
    if (chosen == status.peek()) return;
    status.set(chosen);
    reload();
}

bool SmeRequestsController::showsWaitingRows() const
{
    const auto* held = list().get();
    return isWaitingList() && held && held->status == waiting;
}

Job<std::optional<QString>> SmeRequestsController::approve(qm::api::SmeRequestDto request,
                                                           std::optional<QString> note,
                                                           std::optional<QString> rank)
{
    if (!request.id) co_return QStringLiteral("This request cannot be decided from here.");
    deciding.set(request.id);
    std::optional<QString> failure;
    try {
        auto sent = _smes->approve(*request.id, note, rank);
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    deciding.set(std::nullopt);
    if (failure) co_return failure;
    const QString name = srcFilled(request.requester ? request.requester->displayName : std::nullopt)
                             ? *request.requester->displayName
                             : QStringLiteral("They");
    NoticeService::success(
        isDiscipline(request)
        ? QString(
              QStringLiteral("Approved. ") + name +
                             QStringLiteral(" now covers ") + targetLabel(request) + QStringLiteral("."))
              : QString(QStringLiteral("Approved. ") + name + QStringLiteral(" joins the course's tutors.")));
    co_await load();
    co_return std::nullopt;
}

Job<std::optional<QString>> SmeRequestsController::decline(qm::api::SmeRequestDto request,
                                                           std::optional<QString> note)
{
    if (!request.id) co_return QStringLiteral("This request cannot be decided from here.");
    deciding.set(request.id);
    std::optional<QString> failure;
    try {
        auto sent = _smes->decline(*request.id, note);
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    deciding.set(std::nullopt);
    if (failure) co_return failure;
    NoticeService::success(QStringLiteral("Declined. They have been told, and may ask again."));
    co_await load();
    co_return std::nullopt;
}

bool SmeRequestsController::isDiscipline(const qm::api::SmeRequestDto& request)
{
    return request.kind == QStringLiteral("DISCIPLINE");
}

QString SmeRequestsController::targetLabel(const qm::api::SmeRequestDto& request)
{
    if (isDiscipline(request))
        return srcFilled(request.disciplineName) ? *request.disciplineName : QStringLiteral("A discipline");
    QStringList parts;
    if (srcFilled(request.courseCode)) parts.append(*request.courseCode);
    if (srcFilled(request.courseTitle)) parts.append(*request.courseTitle);
    return parts.join(QLatin1Char(' '));
}

QString SmeRequestsController::coverLabel(const qm::api::SmeRequestDto& request)
{
    const qint64 count = request.courseCount.value_or(0);
    return count == 1 ? QStringLiteral("Covers 1 course")
                      : QStringLiteral("Covers ") + QString::number(count) + QStringLiteral(" courses");
}

QString SmeRequestsController::requesterName(const qm::api::SmeRequestDto& request)
{
    return request.requester && srcFilled(request.requester->displayName) ? *request.requester->displayName
                                                                          : QStringLiteral("Somebody");
}

} // namespace qm
