#include "app/features/manage/views/manage_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_inbox_button.h"
#include "app/core/widgets/value_words.h"
#include "app/features/manage/controllers/manage_controller.h"
#include "platform/state/binding.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QAccessible>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kManagePageMargin = Space::l;
constexpr Space kManageCardGap = Space::s;
constexpr Space kManageSectionExtraGap = Space::m; // over the card gap, between two sections
constexpr Space kManageHeadingGap = Space::s;      // under a section's heading
constexpr Space kManageLineGap = Space::xxs;       // between a card's lines
constexpr Space kManageRowGap = Space::s;          // between a card's lines and its badge
constexpr int kManageCardPadding = 14;
constexpr int kManageChevronSize = 20;
constexpr int kManageBadgeMax = 99; // above it the badge reads "99+"
constexpr int kManageMaxListWidth = kScreenColumnWidth;

QMLabel* managePlain(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf manageSmallMuted()
{
    return secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; });
}

QWidget* manageDestinationCard(const ManageCard& card, std::weak_ptr<ManageController> weak)
{
    const QString key = card.destinations.front().key.value_or(QString());
    auto* row = new QWidget;
    QBoxLayout* layout = layout::Row{}.spacing(kManageRowGap).attachTo(row);
    QBoxLayout* lines =
        layout::Column{managePlain(
                           cardLabel(card),
                           [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); },
                           row)}
            .spacing(kManageLineGap)
            .build();
    if (auto tabs = cardTabs(card)) lines->addWidget(managePlain(*tabs, manageSmallMuted(), row));
    if (auto reason = cardReason(card, roleWords)) lines->addWidget(managePlain(*reason, manageSmallMuted(), row));
    const bool openable = canOpenCard(card);
    if (!openable) {
        auto* warning = managePlain(
            QStringLiteral("Update the app to open this."),
                           [](const AppTheme& t) {
                               return t.textTheme.bodySmall.withColor(t.colorScheme.tertiary);
                           },
                           row);
        warning->setObjectName(QStringLiteral("manage-update-") + key);
        lines->addWidget(warning);
    }
    layout->addLayout(lines, 1);
    auto* qmCard = new QMCard(row, kManageCardPadding);
    qmCard->setObjectName(QStringLiteral("manage-card-") + key);
    if (openable) {
        // The badge sits in a slot as wide as the widest count ("99+") just before the chevron,
        // so every card's chevron stands in the same trailing column whatever its count.
        const qint64 pending = cardPending(card);
        auto* slot = new QWidget(row);
        slot->setObjectName(QStringLiteral("manage-badge-slot-") + key);
        slot->setFixedWidth(QMCountBadge(kManageBadgeMax + 1, nullptr, QString()).sizeHint().width());
        auto* badge = new QMCountBadge(int(std::min<qint64>(pending, INT_MAX)), nullptr,
                                       QStringLiteral("%1 waiting").arg(pending), kManageBadgeMax, slot);
        badge->setObjectName(QStringLiteral("manage-badge-") + key);
        layout::Row{layout::Align{badge, Qt::AlignRight | Qt::AlignVCenter}}.attachTo(slot);
        auto* chevron = new ChevronView({}, kManageChevronSize, row);
        chevron->setObjectName(QStringLiteral("manage-chevron-") + key);
        layout->addWidget(slot, 0, Qt::AlignVCenter);
        layout->addWidget(chevron, 0, Qt::AlignVCenter);
        qmCard->setOnTap([weak, card] {
            if (auto c = weak.lock()) c->openCard(card);
        });
    }
    return qmCard;
}

} // namespace

ManageView::ManageView(const RouteContext& route, QWidget* parent)
    : ManageView(findController<ManageController>(route), &route.services(), parent)
{}

ManageView::ManageView(std::shared_ptr<ManageController> controller, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    ManageController& hub = *_controller;
    ManageController* c = &hub;
    std::weak_ptr<ManageController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("manage"),
                                {.title = QStringLiteral("Manage"),
                                 .actions = {new ChatInboxButton(registry)},
                                 .refresh = [weak] {
                                     if (auto h = weak.lock()) h->manifest.start();
                                 },
                                 .barBottom = new RefreshingStrip(hub.manifest.refreshing, hub.manifest.loading),
                                 .maxWidth = kManageMaxListWidth,
                                 .gap = kManageCardGap,
                                 .names = {.view = QStringLiteral("manageView"),
                                           .loading = QStringLiteral("manage-spinner"),
                                           .error = QStringLiteral("manage-error"),
                                           .empty = QStringLiteral("manage-empty"),
                                           .list = QStringLiteral("manage-list")}},
                                this);
    page->setEmpty(QMIconKind::badge, ManageController::emptyMessage);
    page->bindState([c] {
        const auto& state = c->manifest();
        const bool none = c->destinations().empty();
        if (state.loading) return ScreenState::loading();
        if (state.error && none) return ScreenState::failed(state.errorMessage());
        return none ? ScreenState::empty() : ScreenState::content();
    });

    // A failed refresh while destinations are shown (the load keeps it empty while offline).
    auto* refreshError = managePlain(
        QString(), [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); }, nullptr);
    refreshError->setObjectName(QStringLiteral("manage-refresh-error"));
    refreshError->setContentsMargins(px(kManagePageMargin), px(Space::s), px(kManagePageMargin), 0);
    bindText(refreshError, [c] { return c->manifest().refreshErrorMessage(); });
    bindVisible(refreshError,
                [c] { return !c->destinations().empty() && !c->manifest().refreshErrorMessage().isEmpty(); });
    page->setHeader(refreshError);

    _list = page->column();
    autorun(this, std::function<void()>([this] { rebuildList(); }));
    page->addFooter(new AppBottomNav(3, {}, nullptr, page));
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void ManageView::rebuildList()
{
    const std::vector<ManageSection> sections = _controller->sections();
    while (QLayoutItem* item = _list->takeAt(0)) {
        if (QWidget* old = item->widget()) old->deleteLater();
        delete item;
    }
    std::weak_ptr<ManageController> weak = _controller;
    int index = 0;
    for (const ManageSection& section : sections) {
        if (index > 0) _list->addSpacing(px(kManageSectionExtraGap));
        if (section.title) {
            auto* heading = managePlain(
                section.title->toUpper(),
                [](const AppTheme& t) {
                    return t.textTheme.labelLarge.withColor(t.colorScheme.onSurfaceVariant)
                        .withLetterSpacing(0.8);
                },
                nullptr);
            heading->setObjectName(QStringLiteral("manage-section-%1").arg(index));
            heading->setAccessibleDescription(QStringLiteral("heading"));
            heading->setContentsMargins(0, 0, 0, px(kManageHeadingGap) - px(kManageCardGap));
            _list->addWidget(heading);
        }
        for (const ManageCard& card : section.cards)
            _list->addWidget(manageDestinationCard(card, weak));
        ++index;
    }
}

} // namespace qm
