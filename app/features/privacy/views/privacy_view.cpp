#include "app/features/privacy/views/privacy_view.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/account_hub_rows.h"
#include "app/features/privacy/controllers/privacy_controller.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_progress_bar.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPrivacyCardGap = Space::s;
constexpr Space kPrivacySectionGap = Space::m;
constexpr Space kPrivacyInnerGap = Space::m;
constexpr Space kPrivacyParagraphGap = Space::s;
constexpr int kPrivacyCardPadding = 16;
constexpr int kPrivacyIconSize = 22;
constexpr int kPrivacyBarHeight = 4;
constexpr int kPrivacyExportRowHeight = 40; // rows with and without "Download" line up
constexpr int kPrivacyMaxListWidth = 760;
constexpr int kPrivacyDialogWidth = 380;

QWidget* privacyCard(QWidget* inner) { return new QMCard(inner, kPrivacyCardPadding); }

StyleOf privacyBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

QWidget* privacyExportRow(const qm::api::DataExportStatus& item, int index,
                          std::weak_ptr<PrivacyController> weak)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("privacy-export-%1").arg(index));
    row->setMinimumHeight(kPrivacyExportRowHeight);
    auto* status = accountPlain(PrivacyController::statusLabel(item.status), privacyBody(), row);
    status->setObjectName(QStringLiteral("privacy-export-status-%1").arg(index));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
    layout->setSpacing(px(Space::s));
    layout->addWidget(accountIcon(QMIconKind::inbox, kPrivacyIconSize), 0, Qt::AlignVCenter);
    layout->addWidget(status, 1);
    if (item.downloadUrl) {
        const QString address = *item.downloadUrl;
        auto* download = new QMButton(
            QStringLiteral("Download"),
                           [weak, address] {
                               if (auto c = weak.lock()) c->download(address);
                           },
                           QMButtonVariant::text, row);
        download->setObjectName(QStringLiteral("privacy-download-%1").arg(index));
        download->setCompact(true);
        layout->addWidget(download, 0, Qt::AlignVCenter);
    }
    return row;
}

class PrivacyEraseDialog : public QWidget
{
public:
    explicit PrivacyEraseDialog(OverlayResult<bool> done)
    {
        setObjectName(QStringLiteral("privacy-erase-dialog"));
        setMinimumWidth(kPrivacyDialogWidth);
        auto* title = accountPlain(
            QStringLiteral("Erase your account?"), [](const AppTheme& t) { return t.textTheme.titleLarge; },
                           this);
        auto* text =
            accountPlain(QStringLiteral("This deletes your account, your uploads, your test history and your "
                                                 "scores. It happens immediately and cannot be undone."),
                                        privacyBody(), this);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text, this);
        cancel->setObjectName(QStringLiteral("privacy-erase-cancel"));
        auto* erase = new QMButton(
            QStringLiteral("Erase everything"), [done] { done.finish(true); }, QMButtonVariant::text, this);
        erase->setDestructive(true);
        erase->setObjectName(QStringLiteral("privacy-erase-confirm"));
        using namespace layout;
        Column{title, text, Row{Stretch{1}, cancel, erase}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        cancel->setFocus(Qt::OtherFocusReason);
    }
};

} // namespace

QCoro::Task<std::optional<bool>> showEraseConfirmation()
{
    return showDialog<bool>(
        [](OverlayResult<bool> done) -> QWidget* { return new PrivacyEraseDialog(done); });
}

PrivacyView::PrivacyView(const RouteContext& route, QWidget* parent)
    : PrivacyView(findController<PrivacyController>(route), route.navigator, parent)
{}

PrivacyView::PrivacyView(std::shared_ptr<PrivacyController> controller, Navigator* navigator, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("privacyView"));
    PrivacyController* c = _controller.get();
    std::weak_ptr<PrivacyController> weak = _controller;
    // Keyed apart from the exports' own "privacy-empty" and "privacy-retry".
    auto* page = new ScreenPage(QStringLiteral("privacy-page"),
                                {.title = QStringLiteral("Privacy & data"),
                                 .maxWidth = kPrivacyMaxListWidth,
                                 .gap = kPrivacyCardGap,
                                 .names = {.list = QStringLiteral("privacy-list")}},
                                this);
    QVBoxLayout* list = page->column();

    // 1. The draft note.
    {
        auto* draft = accountPlain(
            QStringLiteral("DRAFT — under review. This describes what the app does today."),
                           [](const AppTheme& t) { return t.textTheme.bodySmall.withWeight(QFont::Bold); });
        auto* updated = accountPlain(QStringLiteral("Last updated: 12 August 2026"), accountSmallSecondary());
        auto* inner =
            layout::Row{accountIcon(QMIconKind::info, kPrivacyIconSize),
                        layout::Grow{layout::Column{draft, updated}.spacing(Space::xxs).widget(), 1}}
                .spacing(Space::m)
                .widget();
        list->addWidget(privacyCard(inner));
    }

    // 2. Your data.
    list->addSpacing(px(kPrivacySectionGap));
    list->addWidget(accountHeading(QStringLiteral("Your data")));
    {
        auto* intro = accountPlain(
            QStringLiteral("Ask for a copy of everything we hold about you. We will prepare it and "
                                                  "let you know when it is ready — the link works for seven days."),
                           privacyBody());
        auto* request = new QMButton(QStringLiteral("Request a copy of my data"), [weak] {
            if (auto p = weak.lock()) p->startRequest();
        });
        request->setObjectName(QStringLiteral("privacy-request"));
        bindText(request, [c]() -> QString {
            return c->requesting() ? QStringLiteral("Requesting…")
                                   : QStringLiteral("Request a copy of my data");
        });
        bindEnabled(request, [c] { return !c->requesting(); });
        auto* requestError = accountPlain(QString(), accountSmallError());
        requestError->setObjectName(QStringLiteral("privacy-request-error"));
        bindText(requestError, [c]() -> QString { return c->requestError().value_or(QString()); });
        bindVisible(requestError, [c] { return c->requestError().has_value(); });

        auto* bar = new QMProgressBar(std::nullopt, std::nullopt, kPrivacyBarHeight);
        bar->setObjectName(QStringLiteral("privacy-loading"));
        bindVisible(bar, c->loading);

        auto* loadError = accountPlain(QString(), accountSmallError());
        loadError->setObjectName(QStringLiteral("privacy-load-error"));
        auto* retry = new QMButton(
            QStringLiteral("Retry"),
                           [weak] {
                               if (auto p = weak.lock()) p->reload();
                           },
                           QMButtonVariant::secondary);
        retry->setObjectName(QStringLiteral("privacy-retry"));
        retry->setCompact(true);
        auto* errorRow = layout::Row{layout::Grow{loadError, 1}, retry}.spacing(Space::s).widget();
        bindText(loadError, [c]() -> QString { return c->loadError().value_or(QString()); });
        bindVisible(errorRow, [c] { return !c->loading() && c->loadError().has_value(); });

        auto* empty = accountPlain(QStringLiteral("No requests yet."), accountSmallSecondary());
        empty->setObjectName(QStringLiteral("privacy-empty"));
        bindVisible(empty, [c] { return !c->loading() && !c->loadError() && c->exports().empty(); });

        auto* rows = new QWidget;
        rows->setObjectName(QStringLiteral("privacy-exports"));
        auto* rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        bindVisible(rows, [c] { return !c->loading() && !c->exports().empty(); });
        autorun(rows, [rowsLayout, c, weak] {
            const auto& items = c->exports();
            while (QLayoutItem* item = rowsLayout->takeAt(0)) {
                if (QWidget* old = item->widget()) old->deleteLater();
                delete item;
            }
            for (int i = 0; i < int(items.size()); ++i)
                rowsLayout->addWidget(privacyExportRow(items[size_t(i)], i, weak));
        });

        auto* inner =
            layout::Column{intro, layout::Align{request, Qt::AlignLeft}, requestError, bar, errorRow, empty,
                           rows}
                .spacing(kPrivacyInnerGap)
                .widget();
        list->addWidget(privacyCard(inner));
    }

    // 3. Privacy notice.
    list->addSpacing(px(kPrivacySectionGap));
    list->addWidget(accountHeading(QStringLiteral("Privacy notice")));
    {
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("privacy-notice"));
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(kPrivacyParagraphGap));
        bool first = true;
        for (const PrivacySection& section : PrivacyController::notice()) {
            if (!first) column->addSpacing(px(kPrivacyInnerGap));
            first = false;
            column->addWidget(
                accountPlain(section.title, [](const AppTheme& t) { return t.textTheme.titleSmall; }));
            for (const QString& paragraph : section.paragraphs)
                column->addWidget(accountPlain(paragraph, privacyBody()));
        }
        list->addWidget(privacyCard(inner));
    }

    // 4. Delete account.
    list->addSpacing(px(kPrivacySectionGap));
    list->addWidget(accountHeading(QStringLiteral("Delete account")));
    {
        auto* text =
            accountPlain(QStringLiteral("Erasing your account is immediate and cannot be undone. Consider "
                                                 "requesting a copy of your data first."),
                                        privacyBody());
        auto* erase = new QMButton(
            QStringLiteral("Erase my account"),
            [weak] {
                if (auto p = weak.lock()) p->confirmAndErase();
            },
            QMButtonVariant::text);
        erase->setDestructive(true);
        erase->setObjectName(QStringLiteral("privacy-erase"));
        bindProperty(erase, &QMButton::setLabel, [c]() -> QString {
            return c->erasing() ? QStringLiteral("Erasing…") : QStringLiteral("Erase my account");
        });
        bindEnabled(erase, [c] { return !c->erasing(); });
        auto* eraseError = accountPlain(QString(), accountSmallError());
        eraseError->setObjectName(QStringLiteral("privacy-erase-error"));
        bindText(eraseError, [c]() -> QString { return c->eraseError().value_or(QString()); });
        bindVisible(eraseError, [c] { return c->eraseError().has_value(); });
        auto* inner = layout::Column{text, layout::Align{erase, Qt::AlignLeft}, eraseError}
                          .spacing(kPrivacyInnerGap)
                          .widget();
        list->addWidget(privacyCard(inner));
    }
    // Leaves for the sign-in page once the account is gone.
    const NavigationService navigation(navigator);
    autorun(this, [c, navigation] {
        if (c->erased()) navigation.offAllNamed(Routes::login);
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
