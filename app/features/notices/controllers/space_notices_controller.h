#pragma once
// SpaceNoticesController: "/home/space/:spaceId/notices": a class's notices, 20 to a page in the
// server's order, further pages appended near the end of the list (duplicates by id left out).
// A reload supersedes the first page and any further page in flight: a late page of the old list
// is dropped and does not move the next page number. A failed further page is silent.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/notice_dto.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;

class SpaceNoticesController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 20;

    SpaceNoticesController(std::shared_ptr<ClassNoticesService> service, QString spaceId);

    const QString spaceId;
    Rx<std::vector<qm::api::NoticeDto>> notices{{}};
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    // Observable so the spinner row follows it.
    Rx<qint64> nextPage{0};
    Rx<qint64> pageCount{1};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    void open(const qm::api::NoticeDto& notice) const;

    void reload() { launch(load()); }
    void more() { launch(loadMore()); }
    bool morePages() const { return nextPage() < pageCount(); }

private:
    std::shared_ptr<ClassNoticesService> _service;
    quint64 _run = 0;
};

} // namespace qm
