#include "app/features/manage/views/manage_view.h"

#include "app/core/widgets/app_bottom_nav.h"
#include "app/core/widgets/refreshing_strip.h"
#include "app/features/manage/controllers/manage_controller.h"
#include "app/features/shell/views/chevron_view.h"
#include "platform/state/binding.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kManagePageMargin = 16;
constexpr int kManageCardGap = 8;
constexpr int kManageSectionGap = 20;
constexpr int kManageHeadingGap = 8;
constexpr int kManageCardPadding = 14;
constexpr int kManageChevronSize = 20;
constexpr int kManageSpinnerSize = 32;
constexpr qreal kManageSpinnerStroke = 3;
constexpr int kManageMaxListWidth = 760;
constexpr int kManageListStretch = 100;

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
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(managePlain(
        cardLabel(card), [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); },
        row));
    if (auto tabs = cardTabs(card)) lines->addWidget(managePlain(*tabs, manageSmallMuted(), row));
    if (auto reason = cardReason(card)) lines->addWidget(managePlain(*reason, manageSmallMuted(), row));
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
        const qint64 pending = cardPending(card);
        auto* chevron = new ChevronView({}, kManageChevronSize);
        auto* badge = new QMCountBadge(int(std::min<qint64>(pending, INT_MAX)), chevron,
                                       QStringLiteral("%1 waiting").arg(pending));
        badge->setObjectName(QStringLiteral("manage-badge-") + key);
        badge->setParent(row);
        layout->addWidget(badge, 0, Qt::AlignVCenter);
        qmCard->setOnTap([weak, card] {
            if (auto c = weak.lock()) c->openCard(card);
        });
    }
    return qmCard;
}

} // namespace

ManageView::ManageView(const RouteContext& route, QWidget* parent)
    : ManageView(findController<ManageController>(route), parent)
{}

ManageView::ManageView(std::shared_ptr<ManageController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("manageView"));
    ManageController& hub = *_controller;
    std::weak_ptr<ManageController> weak = _controller;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    QMAppBarOptions bar;
    bar.bottom = new RefreshingStrip(hub.refreshing, hub.loading);
    page->addWidget(new QMAppBar(QStringLiteral("Manage"), bar, this));

    _body = new QStackedWidget(this);
    page->addWidget(_body, 1);
    auto* spinnerPage = new QWidget(_body);
    spinnerPage->setObjectName(QStringLiteral("manage-spinner"));
    (new QVBoxLayout(spinnerPage))
        ->addWidget(new QMSpinner(kManageSpinnerSize, kManageSpinnerStroke, spinnerPage), 0, Qt::AlignCenter);
    _body->addWidget(spinnerPage);
    auto* errorState = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                            if (auto c = weak.lock()) c->startLoad();
                                        });
    errorState->setObjectName(QStringLiteral("manage-error"));
    _body->addWidget(errorState);
    auto* empty = new QMEmptyState(ManageController::emptyMessage, QMIconKind::verified);
    empty->setObjectName(QStringLiteral("manage-empty"));
    _body->addWidget(empty);

    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(QStringLiteral("manage-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(kManagePageMargin, kManagePageMargin, kManagePageMargin, kManagePageMargin);
    auto* listHolder = new QWidget(content);
    listHolder->setMaximumWidth(kManageMaxListWidth);
    _list = new QVBoxLayout(listHolder);
    _list->setContentsMargins(0, 0, 0, 0);
    _list->setSpacing(kManageCardGap);
    outer->addStretch(1);
    outer->addWidget(listHolder, kManageListStretch);
    outer->addStretch(1);
    scroll->setWidget(content);
    _body->addWidget(scroll);

    ManageController* raw = &hub;
    autorun(this, std::function<void()>([this, raw, spinnerPage, errorState, empty, scroll] {
                const bool loading = raw->loading.value();
                const auto& error = raw->error.value();
                const bool none = raw->destinations.value().empty();
                if (loading)
                    _body->setCurrentWidget(spinnerPage);
                else if (error && none) {
                    errorState->messageLabel()->setText(*error);
                    _body->setCurrentWidget(errorState);
                } else if (none)
                    _body->setCurrentWidget(empty);
                else
                    _body->setCurrentWidget(scroll);
            }));
    autorun(this, std::function<void()>([this] { rebuildList(); }));

    page->addWidget(new AppBottomNav(3, {}, nullptr, this));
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
        if (index > 0) _list->addSpacing(kManageSectionGap - kManageCardGap);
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
            heading->setContentsMargins(0, 0, 0, kManageHeadingGap - kManageCardGap);
            _list->addWidget(heading);
        }
        for (const ManageCard& card : section.cards)
            _list->addWidget(manageDestinationCard(card, weak));
        ++index;
    }
    _list->addStretch(1);
}

} // namespace qm
