#pragma once
// NoticeComposeController: the notice composer. Create mode ("/home/admin-inbox/new-notice",
// optionally with the route argument "spaceIds": targets chosen at the start) writes a notice,
// chooses up to 50 classes and courses and sends it once asked; edit mode
// ("/home/admin-inbox/notice/:noticeId/edit") changes the title and message of a notice sent.
//
// The client request id is made once when the composer opens and goes with every try, so a
// retried send never makes a second notice. Searches wait 300 ms after the last change (on the
// page's clock) and start from 2 characters; one generation covers each search: an older
// answer neither replaces the results nor ends a newer spinner. A failed send keeps everything
// typed and chosen.
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/notice_target_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;

struct NoticeTemplate
{
    QString label;
    QString title;
    QString body;

    static const std::vector<NoticeTemplate>& all();
};

class NoticeComposeController : public Controller
{
    Q_OBJECT
public:
    static constexpr int maxTitle = 120;
    static constexpr int maxBody = 2000;
    static constexpr int maxTargets = 50;
    static constexpr std::chrono::milliseconds debounceTime{300};
    static inline const QString tooManyTargets =
        QStringLiteral("A notice goes to at most 50 classes or courses.");

    struct Options
    {
        std::vector<QString> initialSpaceIds{};
        std::optional<QString> noticeId{};
        Clock* clock = nullptr; // null: Clock::instance()
    };

    NoticeComposeController(std::shared_ptr<ClassNoticesService> service, Options options);

    const std::vector<QString> initialSpaceIds;
    const std::optional<QString> noticeId;
    const QString clientRequestId;

    Rx<QString> titleText{QString()};
    Rx<QString> bodyText{QString()};
    Rx<QString> query{QString()};
    Rx<std::vector<qm::api::NoticeTargetDto>> results{{}};
    Rx<std::vector<qm::api::NoticeTargetDto>> chosen{{}};
    Rx<bool> searching{false};
    Rx<bool> loading{false};
    Rx<bool> sending{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<QString>> sentTo{std::nullopt};

    bool editMode() const { return noticeId.has_value(); }

    void onInit() override;
    void onClose() override;

    // The search input changed.
    // The notice to edit, read again after its load failed.
    void reload();
    void onQuery(const QString& text);
    [[nodiscard]] Job<> search(QString text);
    bool isChosen(const qm::api::NoticeTargetDto& target) const;
    void toggle(const qm::api::NoticeTargetDto& target);
    void remove(const qm::api::NoticeTargetDto& target);
    void applyTemplate(const NoticeTemplate& noticeTemplate);
    qint64 approxPeople() const;
    QString confirmText() const;
    bool canSend() const;
    [[nodiscard]] Job<bool> send();

    // Whether anything was typed or chosen that a leave would lose.
    bool hasChanges() const;

    // Reads "spaceIds" of route arguments: the text elements of a list under that key of a map.
    static std::vector<QString> spaceIdsOf(const QVariant& arguments);
    // The success sentence of a sent notice.
    static QString sentText(std::optional<qint64> recipientCount);

private:
    [[nodiscard]] Job<> loadInitialPlaces();
    [[nodiscard]] Job<> loadForEdit();

    std::shared_ptr<ClassNoticesService> _service;
    Clock* _clock;
    TimerHandle _debounce;
    quint64 _generation = 0;
    QString _loadedTitle;
    QString _loadedBody;
};

} // namespace qm
