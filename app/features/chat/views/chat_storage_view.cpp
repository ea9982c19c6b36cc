#include "app/features/chat/views/chat_storage_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/chat/controllers/chat_storage_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "format/qm_format.h"
#include "platform/state/async.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcStorageView, "qm.chat.storage", QtWarningMsg)

QString limitValue(const std::optional<qint64>& bytes)
{
    return bytes ? QString::number(*bytes) : QStringLiteral("none");
}

QCoro::Task<> confirmClearAll(QPointer<ChatStorageController> c)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Clear chats from this device?");
    request.text =
        QStringLiteral("Your conversations stay, and opening one fetches its recent messages again. Anything "
                                  "you have written and not sent is kept.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Clear");
    request.destructive = true;
    request.confirmIcon = QMIconKind::deleteOutline;
    const std::optional<bool> sure = co_await showConfirmDialog(request);
    if (!c || !sure || !*sure) co_return;
    c->launch(c->clearAll());
}

QMLabel* storageHeading(const QString& text)
{
    auto* label = new QMLabel(text, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    return label;
}

QWidget* storageLineRow(ChatStorageController* c, const StorageLine& line)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("chat-storage-line"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.bodyLarge; });
    title->setTextFormat(Qt::PlainText);
    title->setText(line.title);
    title->setObjectName(QStringLiteral("chat-storage-line-title"));
    texts->addWidget(title);
    auto* size =
        chatSmallLabel(formatNumber(line.held) + QStringLiteral(" messages · ") +
                       ChatStorageController::formatBytes(line.bytes));
    size->setObjectName(QStringLiteral("chat-storage-line-size"));
    texts->addWidget(size);
    layout->addLayout(texts, 1);
    QPointer<ChatStorageController> guard(c);
    auto* clear = new QMButton(
        QStringLiteral("Clear"),
                       [guard, line] {
                           if (guard) guard->launch(guard->clear(line));
                       },
                       QMButtonVariant::text);
    clear->setObjectName(QStringLiteral("chat-storage-clear"));
    clear->setAccessibleName(QStringLiteral("Clear ") + line.title);
    layout->addWidget(clear);
    return row;
}

} // namespace

ChatStorageView::ChatStorageView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _c(route.services().find<ChatStorageController>())
{
    setObjectName(QStringLiteral("chatStorageView"));
    ChatStorageController* c = _c.get();
    auto* page = new ScreenPage(QStringLiteral("chat-storage"),
                                {.title = QStringLiteral("Chat storage"),
                                 .gap = Space::m,
                                 .names = {.loading = QStringLiteral("chat-storage-spinner")}},
                                this);
    QVBoxLayout* column = page->column();

    // The summary.
    auto* summaryInner = new QWidget;
    auto* summaryColumn = new QVBoxLayout(summaryInner);
    summaryColumn->setContentsMargins(0, 0, 0, 0);
    summaryColumn->setSpacing(10);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(12);
    summaryRow->addWidget(
        new QMIconView(QMIconKind::storage, 24, [](const AppTheme& t) { return accentColor(t); }));
    auto* used = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.titleSmall; });
    used->setObjectName(QStringLiteral("chat-storage-summary"));
    used->setWordWrap(true);
    bindText(used, [c]() -> QString {
        QString text = QStringLiteral("Chats are using ") + ChatStorageController::formatBytes(c->total());
        if (const auto limit = c->ceiling())
            text += QStringLiteral(" of ") + ChatStorageController::formatBytes(*limit);
        return text;
    });
    summaryRow->addWidget(used, 1);
    summaryColumn->addLayout(summaryRow);
    auto* bar = new QMProgressBar(0.0, QStringLiteral("Chat storage used"), 6);
    bar->setObjectName(QStringLiteral("chat-storage-bar"));
    autorun(bar, [c, bar] {
        const auto limit = c->ceiling();
        const qint64 sum = c->total();
        bar->setVisible(limit.has_value());
        if (limit && *limit > 0) bar->setValue(std::clamp(double(sum) / double(*limit), 0.0, 1.0));
    });
    summaryColumn->addWidget(bar);
    summaryColumn->addWidget(chatSmallLabel(QStringLiteral("Your conversations are kept here so they open at once and work with no network. When they pass "
                       "the limit, the oldest messages of the conversations you have not opened for longest are dropped "
                       "\u2014 nothing you have written and not sent, and never the server\u2019s copy. Scrolling up "
                       "fetches older messages back.")));
    column->addWidget(new QMCard(summaryInner, 16));

    // The limit.
    column->addWidget(storageHeading(QStringLiteral("Limit on this device")));
    auto* chips = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("chat-storage-limit"));
    chips->setObjectName(QStringLiteral("chat-storage-limit"));
    for (const auto& limit : ChatStorageController::limits()) {
        chips->addOption({limitValue(limit),
                          limit ? ChatStorageController::formatBytes(*limit) : QStringLiteral("No limit")});
        chips->chip(limitValue(limit))
            ->setObjectName(QStringLiteral("chat-storage-limit-") + limitValue(limit));
    }
    chips->onChosen = [c](const QString& value) {
        const std::optional<qint64> bytes =
            value == QLatin1String("none") ? std::nullopt : std::optional(value.toLongLong());
        if (bytes == c->ceiling.peek()) return;
        c->launch(c->setCeiling(bytes));
    };
    bindProperty(chips, &QMChipSet::setCurrent, [c]() -> QString { return limitValue(c->ceiling()); });
    column->addWidget(new QMCard(chips, 16));

    // The conversations.
    auto* heading = new QHBoxLayout;
    heading->addWidget(storageHeading(QStringLiteral("Conversations")), 1);
    QPointer<ChatStorageController> guard(c);
    auto* clearAll = new QMButton(
        QStringLiteral("Clear all"),
            [guard] { detach(confirmClearAll(guard), lcStorageView(), QStringLiteral("clear every chat")); },
            QMButtonVariant::text);
    clearAll->setObjectName(QStringLiteral("chat-storage-clear-all"));
    bindVisible(clearAll, [c] { return !c->lines().empty(); });
    heading->addWidget(clearAll);
    column->addLayout(heading);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    autorun(list, [c, rows] {
        const auto shown = c->lines();
        clearChatRows(rows);
        if (shown.empty()) {
            auto* empty = chatSmallLabel(
                QStringLiteral("Nothing is held on this device yet. Open a conversation and it "
                                                        "will be here the next time, with or without a network."));
            empty->setObjectName(QStringLiteral("chat-storage-empty"));
            rows->addWidget(empty);
            return;
        }
        for (const auto& line : shown)
            rows->addWidget(storageLineRow(c, line));
    });
    column->addWidget(new QMCard(list, 16));

    page->bindState(
        [c] { return c->loading() && c->lines().empty() ? ScreenState::loading() : ScreenState::content(); });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
