#include "app/core/shared_ui/notice_strip.h"

#include "app/core/common/time_labels.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/notice_kit.h"
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kStripCardPadding = 16;
// The inner padding of an @admin message row.
constexpr int kStripRowPadding = 6;
constexpr int kStripIconSize = 18;

QWidget* noticeStripHeader(QMIconKind icon, const QString& text)
{
    auto* mark = new QMIconView(icon, kStripIconSize, [](const AppTheme& t) { return accentColor(t); });
    auto* title = noticeText(text, noticeTitleSmall());
    title->setWordWrap(false);
    return noticeRow({mark, title}, 1, Space::s);
}

struct StripLatestNotice
{
    std::optional<qm::api::NoticeDto> notice;
    qint64 count = 0;
};

// The newest notice and the number of notices; none and 0 when the request fails.
QCoro::Task<StripLatestNotice> fetchStripLatest(std::shared_ptr<ClassNoticesService> service, QString spaceId)
{
    StripLatestNotice result;
    try {
        qm::api::NoticePageDto page = co_await service->spaceNotices(spaceId, 1, 0);
        if (page.items && !page.items->empty()) result.notice = page.items->front();
        result.count = page.totalElements.value_or(page.items ? qint64(page.items->size()) : 0);
    } catch (...) {
        result = StripLatestNotice{};
    }
    co_return result;
}

// The user's own alerts about the space (at most 3); none when the request fails.
QCoro::Task<std::vector<qm::api::MyAdminAlertDto>>
fetchStripAlerts(std::shared_ptr<ClassNoticesService> service, QString spaceId)
{
    try {
        qm::api::MyAdminAlertPageDto page = co_await service->myAlerts(spaceId);
        co_return page.items.value_or(std::vector<qm::api::MyAdminAlertDto>{});
    } catch (...) {
        co_return std::vector<qm::api::MyAdminAlertDto>{};
    }
}

} // namespace

NoticeStrip::NoticeStrip(std::shared_ptr<ClassNoticesService> service, FeatureSwitch noticesOn,
                         FeatureSwitch alertsOn)
    : noticesOn(std::move(noticesOn)), alertsOn(std::move(alertsOn)), _service(std::move(service))
{}

std::shared_ptr<NoticeStrip> NoticeStrip::forPage(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto service = where.findOrNull<ClassNoticesService>();
    if (!service) return nullptr;
    return std::make_shared<NoticeStrip>(std::move(service), FeatureSwitch(classNoticesEnabled, registry),
                                         FeatureSwitch(adminAlertsEnabled, registry));
}

const NavigationService& NoticeStrip::nav() const { return _nav ? *_nav : NavigationService::instance(); }

Job<> NoticeStrip::load(QString spaceId)
{
    _spaceId = spaceId;
    const quint64 run = ++_run;
    // Both parts start before either is awaited, so they run side by side.
    std::optional<QCoro::Task<StripLatestNotice>> notices;
    std::optional<QCoro::Task<std::vector<qm::api::MyAdminAlertDto>>> alerts;
    if (noticesOn) notices.emplace(fetchStripLatest(_service, spaceId));
    if (alertsOn) alerts.emplace(fetchStripAlerts(_service, spaceId));
    if (!notices) {
        latest.set(std::nullopt);
        noticeCount.set(0);
    }
    if (!alerts) myAlerts.set({});
    if (notices) {
        StripLatestNotice answer = co_await std::move(*notices);
        if (run == _run) { // else a load for another space came later
            latest.set(std::move(answer.notice));
            noticeCount.set(answer.count);
        }
    }
    if (alerts) {
        std::vector<qm::api::MyAdminAlertDto> answer = co_await std::move(*alerts);
        if (run == _run) myAlerts.set(std::move(answer));
    }
}

void NoticeStrip::openLatest() const
{
    const auto& notice = latest.peek();
    if (notice && notice->id) nav().toNamed(Routes::noticePath(*notice->id));
}

void NoticeStrip::openAll() const
{
    if (_spaceId) nav().toNamed(Routes::spaceNoticesPath(*_spaceId));
}

void NoticeStrip::openAlert(const qm::api::MyAdminAlertDto& alert) const
{
    if (alert.id) nav().toNamed(Routes::myAdminAlertPath(*alert.id));
}

// --- cards

QString NoticeStripCards::alertState(const qm::api::MyAdminAlertDto& alert)
{
    if (alert.hasUnreadAnswer.value_or(false)) return QStringLiteral("New answer");
    if (alert.status == QStringLiteral("HANDLED")) return QStringLiteral("Handled");
    return QStringLiteral("Open");
}

NoticeStripCards::NoticeStripCards(std::shared_ptr<NoticeStrip> strip, QWidget* parent)
    : QWidget(parent), _strip(std::move(strip))
{
    setObjectName(QStringLiteral("notice-strip"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    NoticeStrip* s = _strip.get();
    autorun(this, [this, s] {
        (void)s->latest();
        (void)s->noticeCount();
        (void)s->myAlerts();
        // Each part shows while its switch is on.
        _showNotices = bool(s->noticesOn);
        _showAlerts = bool(s->alertsOn);
        rebuild();
    });
}

void NoticeStripCards::rebuild()
{
    NoticeStrip* s = _strip.get();
    std::weak_ptr<NoticeStrip> weak = _strip;
    if (_cards) {
        _cards->hide();
        _cards->deleteLater();
        _cards = nullptr;
    }
    static const std::optional<qm::api::NoticeDto> noNotice;
    static const std::vector<qm::api::MyAdminAlertDto> noAlerts;
    const auto& latest = _showNotices ? s->latest.peek() : noNotice;
    const auto& alerts = _showAlerts ? s->myAlerts.peek() : noAlerts;
    setVisible(latest.has_value() || !alerts.empty());
    if (!latest && alerts.empty()) {
        updateGeometry();
        return;
    }
    _cards = new QWidget(this);
    auto* column = new QVBoxLayout(_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (latest) {
        column->addSpacing(px(Space::s));
        auto* inner = new QWidget;
        auto* v = new QVBoxLayout(inner);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        v->addWidget(noticeStripHeader(QMIconKind::campaign, QStringLiteral("Notices")));
        v->addSpacing(px(Space::xs)); // the header stands apart from the notice under it
        auto* dot = new NoticeDot(8);
        dot->setLit(latest->hasUnreadAnswer.value_or(false));
        dot->setVisible(dot->lit());
        auto* title = noticeText(latest->title.value_or(QString()), noticeTitleSmall());
        title->setObjectName(QStringLiteral("notice-strip-title"));
        title->setWordWrap(false);
        QWidget* when = nullptr;
        if (latest->sentAt) {
            when = noticeText(TimeLabels::when(latest->sentAt->toQDateTime(), Clock::instance().now()),
                              noticeSmallSecondary());
            static_cast<NoticeLabel*>(when)->setWordWrap(false);
        }
        v->addWidget(noticeRow({dot, title, when}, 1, Space::s));
        auto* body = noticeText(latest->body.value_or(QString()), noticeBody());
        body->setObjectName(QStringLiteral("notice-strip-body"));
        body->setMaxLines(2);
        v->addWidget(body);
        auto* from = noticeText(QStringLiteral("From ") + latest->from.value_or(QStringLiteral("Quillmere")),
                                                                                noticeSmallSecondary());
        from->setObjectName(QStringLiteral("notice-strip-from"));
        v->addWidget(from);
        const qint64 count = s->noticeCount.peek();
        if (count > 1) {
            auto* all = new QMButton(
                QStringLiteral("All notices (") + QString::number(count) +
                               QStringLiteral(") ›"),
                                              [weak] {
                                                  if (auto strip = weak.lock()) strip->openAll();
                                              },
                                              QMButtonVariant::text);
            all->setObjectName(QStringLiteral("notice-strip-all"));
            all->setCompact(true);
            v->addWidget(all, 0, Qt::AlignLeft);
        }
        auto* card = noticeCard(inner, kStripCardPadding, [weak] {
            if (auto strip = weak.lock()) strip->openLatest();
        });
        card->setObjectName(QStringLiteral("notice-strip-card"));
        column->addWidget(card);
    }
    if (!alerts.empty()) {
        column->addSpacing(px(Space::s));
        auto* inner = new QWidget;
        auto* v = new QVBoxLayout(inner);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        QWidget* header = noticeStripHeader(QMIconKind::shield, QStringLiteral("Your @admin messages"));
        header->setContentsMargins(kStripRowPadding, 0, kStripRowPadding, 0);
        v->addWidget(header);
        v->addSpacing(px(Space::xs));
        int index = 0;
        for (const auto& alert : alerts) {
            auto* body = noticeText(alert.body.value_or(QString()), noticeBody());
            body->setMaxLines(1);
            const bool fresh = alert.hasUnreadAnswer.value_or(false);
            auto* state =
                noticeText(alertState(alert), fresh ? noticePrimaryLabel() : noticeSmallSecondary());
            state->setWordWrap(false);
            auto* chevron = new QMIconView(QMIconKind::chevronRight, 18,
                                           [](const AppTheme& t) { return noticeSecondaryColour(t); });
            auto* rowInner = noticeRow({body, state, chevron}, 0, Space::s);
            const auto copy = alert;
            auto* row = noticeCard(rowInner, kStripRowPadding, [weak, copy] {
                if (auto strip = weak.lock()) strip->openAlert(copy);
            });
            row->setBorderColor(Qt::transparent);
            row->setObjectName(QStringLiteral("my-alert-row-") + alert.id.value_or(QString::number(index)));
            v->addWidget(row);
            ++index;
        }
        auto* card = new QMCard(inner, 0);
        card->setContentsMargins(0, 0, 0, 0);
        // Less the rows' own padding, so their text lines up with the header's.
        inner->setContentsMargins(kStripCardPadding - kStripRowPadding, 12, kStripCardPadding - kStripRowPadding, 12);
        card->setObjectName(QStringLiteral("my-alerts-card"));
        column->addWidget(card);
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(_cards);
    updateGeometry();
}

} // namespace qm
