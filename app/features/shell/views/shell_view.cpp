#include "app/features/shell/views/shell_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/app_navigation_rail.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/shared_ui/study_feed_section.h"
#include "app/features/shell/controllers/shell_controller.h"
#include "platform/state/binding.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kShellDividerWidth = 1;
// The study plans take the content's width up to a column's; what is left falls to both sides.
constexpr int kShellColumnStretch = 1000;

} // namespace

ShellBody::ShellBody(ShellController& controller, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shell-ready"));
    ServiceRegistry* where = registry ? registry : &ServiceRegistry::instance();
    // A row: the rail and its divider down the whole body's height (a wide body only), then the
    // content column: "My study plans" at its top (no space while guided study is off), within
    // the page's insets and no wider than a page's column, and the tab's placeholder filling the
    // rest.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("shell-content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* studyFeed = new StudyFeedSection(where->findOrNull<StudyFeedController>(), content);
    if (!studyFeed->isHidden()) {
        auto* holder = new QWidget(content);
        holder->setObjectName(QStringLiteral("shell-study-plans"));
        auto* padded = new QHBoxLayout(holder);
        padded->setContentsMargins(px(Space::l), px(Space::m), px(Space::l), px(Space::m));
        studyFeed->setMaximumWidth(kScreenColumnWidth);
        // Centred as a page's column is, once the content is wider than it.
        padded->addStretch(1);
        padded->addWidget(studyFeed, kShellColumnStretch);
        padded->addStretch(1);
        column->addWidget(holder);
    } else {
        column->addWidget(studyFeed);
    }
    ShellController* shell = &controller;
    _rail = new AppNavigationRail(
        controller.selectedIndex.peek(), [shell](int index) { shell->selectIndex(index); }, registry, this);
    _rail->setObjectName(QStringLiteral("shell-rail"));
    row->addWidget(_rail);
    _divider = new QWidget(this);
    _divider->setObjectName(QStringLiteral("shell-divider"));
    _divider->setFixedWidth(kShellDividerWidth);
    _divider->setAutoFillBackground(true);
    QPalette palette = _divider->palette();
    palette.setColor(QPalette::Window, activeTheme().colorScheme.outlineVariant);
    _divider->setPalette(palette);
    row->addWidget(_divider);
    row->addWidget(content, 1);
    auto* placeholderHolder = new QWidget(content);
    auto* holderLayout = new QVBoxLayout(placeholderHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(placeholderHolder, 1);
    autorun(this, std::function<void()>([this, shell, where, holderLayout, placeholderHolder] {
                const int index = shell->selectedIndex.value();
                _rail->setIndex(index);
                while (QLayoutItem* item = holderLayout->takeAt(0)) {
                    if (QWidget* old = item->widget()) old->deleteLater();
                    delete item;
                }
                const int shown = AppNavDestinations::clampIndex(index, AppNavDestinations::count(*where));
                const auto& tabs = ShellController::tabs();
                const QString label = tabs[size_t(std::clamp(shown, 0, int(tabs.size()) - 1))].label;
                holderLayout->addWidget(new PlaceholderView(label, placeholderHolder));
            }));
    place();
}

bool ShellBody::showsRail() const { return width() >= AppNavDestinations::wideBreakpoint; }

void ShellBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ShellBody::place()
{
    const bool wide = showsRail();
    _rail->setVisible(wide);
    _divider->setVisible(wide);
}

ShellView::ShellView(const RouteContext& route, QWidget* parent)
    : ShellView(findController<ShellController>(route), &route.services(), parent)
{}

ShellView::ShellView(std::shared_ptr<ShellController> controller, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    ShellController& shell = *_controller;
    std::weak_ptr<ShellController> weak = _controller;

    auto* insights = new QMIconButton(QMIconKind::queryStats, QStringLiteral("Generation insights"));
    insights->setObjectName(QStringLiteral("shell-insights"));
    QObject::connect(insights, &QAbstractButton::clicked, insights, [weak] {
        if (auto c = weak.lock()) c->openAdminInsights();
    });
    QList<QWidget*> actions{insights};
    // Shown while the credits switch is on (bound below, once it sits in the bar).
    auto* subscription = new QMIconButton(QMIconKind::premiumBadge, QStringLiteral("Subscription"));
    subscription->setObjectName(QStringLiteral("shell-subscription"));
    QObject::connect(subscription, &QAbstractButton::clicked, subscription, [weak] {
        if (auto c = weak.lock()) c->openSubscriptions();
    });
    actions.append(subscription);
    auto* logout = new QMIconButton(QMIconKind::logout, QStringLiteral("Log out"));
    logout->setObjectName(QStringLiteral("shell-logout"));
    QObject::connect(logout, &QAbstractButton::clicked, logout, [weak] {
        if (auto c = weak.lock()) c->logout();
    });
    actions.append(logout);

    // The tab shell: the back arrow only while a page lies below it, and its own actions only.
    auto* page = new ScreenPage(QStringLiteral("shell"),
        {.title = QStringLiteral("Quillmere"), .actions = actions,
             .retry =
                 [weak] {
                     if (auto c = weak.lock()) c->retry();
                 },
             .globalActions = false,
             .names = {.view = QStringLiteral("shellView"),
                                              .loading = QStringLiteral("shell-spinner"), .error = QStringLiteral("shell-error")}},
                       this);
    bindVisible(subscription, [registry] { return creditsEnabled(registry); });
    _ready = new ShellBody(shell, registry, page);
    page->setContent(_ready);

    ShellController* raw = &shell;
    _bottom = new AppBottomNav(
        shell.selectedIndex.peek(), [raw](int index) { raw->selectIndex(index); }, registry, page);
    _bottom->setObjectName(QStringLiteral("shell-bottom-nav"));
    page->addFooter(_bottom);
    layout::Column{page}.spacing(Space::none).attachTo(this);

    page->bindState([raw] {
        if (raw->loading.value()) return ScreenState::loading();
        if (raw->error.value().has_value()) return ScreenState::failed(ShellController::profileErrorMessage);
        return ScreenState::content();
    });
    autorun(this, std::function<void()>([this, raw, insights] {
                const bool ready = !raw->loading.value() && !raw->error.value().has_value();
                insights->setVisible(raw->isAdmin());
                _bottom->setVisible(ready);
                _bottom->setIndex(raw->selectedIndex.value());
            }));
}

} // namespace qm
