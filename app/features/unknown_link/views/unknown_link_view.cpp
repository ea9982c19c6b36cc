#include "app/features/unknown_link/views/unknown_link_view.h"

#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/unknown_link/controllers/unknown_link_controller.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcUnknownLink, "UnknownLinkView")

constexpr int kLinkIconSize = 48;
constexpr int kLinkGap = 16;
constexpr int kLinkPadding = 24;
constexpr int kLinkContentStretch = 100;

QMLabel* linkCentred(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QCoro::Task<> linkRunUpdateCheck(std::shared_ptr<UnknownLinkController> controller)
{
    co_await controller->checkForUpdate();
}

} // namespace

UnknownLinkView::UnknownLinkView(const RouteContext& route, QWidget* parent)
    : UnknownLinkView(findController<UnknownLinkController>(route), parent)
{}

UnknownLinkView::UnknownLinkView(std::shared_ptr<UnknownLinkController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("unknownLinkView"));
    // The one page frame: its bar (no global actions) over the message, centred in the body.
    auto* page = new ScreenPage(QStringLiteral("unknown-link"),
                                {.title = QStringLiteral("Quillmere"), .globalActions = false}, this);
    layout::Column{page}.spacing(Space::none).attachTo(this);

    auto* content = new QWidget;
    content->setMaximumWidth(maxContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kLinkPadding, kLinkPadding, kLinkPadding, kLinkPadding);
    column->setSpacing(kLinkGap);
    auto* icon = new QMIconView(QMIconKind::systemUpdate, kLinkIconSize, accentColor(activeTheme()), content);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(linkCentred(
        QStringLiteral("This needs a newer Quillmere"),
                       [](const AppTheme& theme) { return theme.textTheme.titleLarge; }, content));
    column->addWidget(
        linkCentred(QStringLiteral("You tapped something this version of the app can’t open yet. Update "
                                             "Quillmere, then tap it again."),
                                   bodyMediumStyle(), content));
    std::weak_ptr<UnknownLinkController> weak = _controller;
    if (_controller->canUpdate()) {
        auto* update = new QMButton(
            QStringLiteral("Update"),
                           [weak] {
                               if (auto c = weak.lock())
                                   detach(linkRunUpdateCheck(c), lcUnknownLink(),
                                          QStringLiteral("update check"));
                           },
                           QMButtonVariant::primary, content);
        update->setObjectName(QStringLiteral("unknown-link-update"));
        column->addWidget(update, 0, Qt::AlignHCenter);
    } else {
        auto* store = linkCentred(QStringLiteral("Update Quillmere from your app store."),
                                                 secondaryTextStyle(bodyMediumStyle()), content);
        store->setObjectName(QStringLiteral("unknown-link-store"));
        column->addWidget(store);
    }
    auto* home = new QMButton(
        QStringLiteral("Back to Home"),
                       [weak] {
                           if (auto c = weak.lock()) c->backToHome();
                       },
                       QMButtonVariant::text, content);
    home->setObjectName(QStringLiteral("unknown-link-home"));
    column->addWidget(home, 0, Qt::AlignHCenter);

    auto* body = new QWidget;
    auto* centred = new QVBoxLayout(body);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(content, kLinkContentStretch);
    row->addStretch(1);
    centred->addStretch(1);
    centred->addLayout(row);
    centred->addStretch(1);
    page->setContent(body);
}

QString PlaceholderView::messageFor(const QString& title)
{
    return title + QStringLiteral(" is coming soon.");
}

PlaceholderView::PlaceholderView(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("placeholderView"));
    auto* layout = new QVBoxLayout(this);
    auto* state = new QMEmptyState(messageFor(title), QMIconKind::construction, std::nullopt, {}, this);
    state->setObjectName(QStringLiteral("placeholder-state"));
    layout->addWidget(state, 0, Qt::AlignCenter);
}

} // namespace qm
