#pragma once
// SmeRequestsController: the staff's queue of requests to be a discipline's subject expert or
// to tutor a Library course ("/home/admin/sme-requests"), one status at a time ("PENDING",
// "APPROVED", "DECLINED"), 30 a page. A waiting request is approved (a tutor request as a
// tutor or as the course's primary) or declined, with an optional note.
//
// Every list read goes through one Loadable: choosing another status drops the list shown and
// any answer still on its way, so rows never show a status other than the one chosen; a
// further page is appended only to the list of the status it was asked for. One decision at a
// time: the row's actions wait while one is sent.
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/sme_request_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class SmeDisciplinesService;

struct SmeRequestList
{
    std::vector<qm::api::SmeRequestDto> items;
    qint64 total = 0;
    QString status;

    bool operator==(const SmeRequestList& other) const = default;
};

class SmeRequestsController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 30;
    static inline const QString waiting = QStringLiteral("PENDING");

    explicit SmeRequestsController(std::shared_ptr<SmeDisciplinesService> smes);

    Loadable<SmeRequestList> list;
    Rx<QString> status{waiting};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> deciding{std::nullopt};

    Computed<bool> loading;
    Computed<std::optional<QString>> error;
    Computed<std::vector<qm::api::SmeRequestDto>> requests;
    Computed<qint64> total;

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    void reload() { launch(load()); }
    void showMore() { launch(loadMore()); }
    void show(const QString& status);

    bool hasMore() const { return qint64(requests().size()) < total(); }
    bool isWaitingList() const { return status() == waiting; }
    // Whether the rows held are the waiting list (what decisions are offered on).
    bool showsWaitingRows() const;

    // None on success, else the sentence the decision dialog shows.
    [[nodiscard]] Job<std::optional<QString>>
    approve(qm::api::SmeRequestDto request, std::optional<QString> note, std::optional<QString> rank);
    [[nodiscard]] Job<std::optional<QString>> decline(qm::api::SmeRequestDto request,
                                                      std::optional<QString> note);

    static bool isDiscipline(const qm::api::SmeRequestDto& request);
    static QString targetLabel(const qm::api::SmeRequestDto& request);
    static QString coverLabel(const qm::api::SmeRequestDto& request);
    static QString requesterName(const qm::api::SmeRequestDto& request);

private:
    std::shared_ptr<SmeDisciplinesService> _smes;
};

} // namespace qm
