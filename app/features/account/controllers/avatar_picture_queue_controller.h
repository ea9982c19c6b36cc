#pragma once
// AvatarPictureQueueController: the staff queue of avatar pictures ("/home/admin/avatar-pictures"):
// the pictures waiting for approval (or those already approved or rejected), page by page, and
// approving or rejecting one with a reason. The server does the work; the list drops a picture
// as soon as the server accepted the decision.
//
//   auto queue = std::make_shared<qm::AvatarPictureQueueController>(
//       qm::AvatarPictureQueueController::Deps::fromRegistry(&registry, &clock));
//   queue->setStatus(u"APPROVED"_s);      // reloads from the first page
//   queue->approve(picture);              // per picture; several may be busy at once
//   queue->loadMore();                    // the next page, without skipping or repeating pictures
//
// "Show more" after approvals or rejections: the server's pages have moved up by the pictures
// that left the list, so the next page is read from the offset of what is still shown (the page
// holding it) and the pictures already listed are skipped by id. Nothing is stored on the
// device.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/admin_avatar_picture_dto.h"
#include "quillmere_api_client/model/admin_avatar_picture_page_dto.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class Clock;
class ServiceRegistry;

class AvatarPictureQueueController : public Controller
{
    Q_OBJECT
public:
    static inline const QString waiting = QStringLiteral("PENDING_REVIEW");
    static inline const QString approved = QStringLiteral("APPROVED");
    static inline const QString rejected = QStringLiteral("REJECTED");
    static constexpr qint64 pageSize = 20;

    // The filter's statuses and the reject reasons, with their labels, in display order.
    static const QList<std::pair<QString, QString>>& statuses();
    static const QList<std::pair<QString, QString>>& reasons();
    // A reason's label, none for an unknown code.
    static std::optional<QString> reasonLabel(const QString& reason);

    struct Deps
    {
        std::function<QCoro::Task<qm::api::AdminAvatarPicturePageDto>(qint64, QString)> queue;
        std::function<QCoro::Task<qm::api::AdminAvatarPictureDto>(QString)> approve;
        std::function<QCoro::Task<qm::api::AdminAvatarPictureDto>(QString, QString)> reject;
        Clock* clock = nullptr; // for the ages of uploads; the process clock when null

        static Deps fromRegistry(ServiceRegistry* registry, Clock* clock);
    };

    explicit AvatarPictureQueueController(Deps deps);

    Rx<QString> status{waiting};
    Rx<std::vector<qm::api::AdminAvatarPictureDto>> items;
    Rx<qint64> total{0};
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<bool> hasMore{false};
    Rx<std::optional<QString>> loadError;
    Rx<std::optional<QString>> actionError;
    Rx<QSet<QString>> busyIds;
    Rx<std::optional<QString>> rejectingId;

    void onInit() override { load(); }
    void load();
    void loadMore();
    void setStatus(const QString& status);
    void startReject(const qm::api::AdminAvatarPictureDto& picture);
    void cancelReject();
    void approve(const qm::api::AdminAvatarPictureDto& picture);
    void reject(const qm::api::AdminAvatarPictureDto& picture, const QString& reason);

    // The upload's age now, by the page's clock.
    QString ageOf(const QDateTime& uploaded) const;
    // "just now", "5 min ago", "3 h ago", "yesterday", "4 days ago".
    static QString ago(const QDateTime& from, const QDateTime& now);
    qint64 pageIndex() const { return _pageIndex; }

private:
    [[nodiscard]] Job<> loadJob(quint64 number, QString status);
    [[nodiscard]] Job<> loadMoreJob(quint64 number, qint64 page, QString status);
    [[nodiscard]] Job<> actJob(QString id, bool approving, QString reason);
    void act(const QString& id, bool approving, const QString& reason);

    Deps _deps;
    qint64 _pageIndex = 0;
    quint64 _loadNumber = 0;
};

} // namespace qm
