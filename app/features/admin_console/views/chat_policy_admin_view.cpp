#include "app/features/admin_console/views/chat_policy_admin_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_policy_cards.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/admin_console/console_formats.h"
#include "app/features/admin_console/controllers/chat_policy_admin_controller.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPolicyCardPadding = 14;
constexpr int kPolicyMinLines = 4;
constexpr int kPolicyMaxLines = 14;

// One part of the next version: its heading, the text (4 to 14 lines), a counter out of 10,000
// that does not stop typing (of the trimmed text, as the check counts), and its error.
QWidget* policyPartField(ChatPolicyAdminController* c, Rx<QString>& text, const QString& partKey,
                         const QString& heading, const QString& key)
{
    auto* holder = new QWidget;
    auto* area = new QMTextArea(heading);
    area->setLines(kPolicyMinLines, kPolicyMaxLines);
    QPlainTextEdit* edit = area->editor();
    edit->setObjectName(key);
    Rx<QString>* source = &text;
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, source] {
        const QString now = edit->toPlainText();
        if (source->peek() != now) source->set(now);
    });
    autorun(edit, std::function<void()>([edit, source] {
                const QString wanted = source->value();
                if (edit->toPlainText() != wanted) edit->setPlainText(wanted);
            }));
    auto* count =
        consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall), key + QStringLiteral("-count"));
    count->setAlignment(Qt::AlignRight);
    // It counts what a publish measures: the text without its surrounding blanks.
    bindText(count, [source]() -> QString {
        return groupedCount(source->value().trimmed().size()) +
               QStringLiteral(" / ") + groupedCount(ChatPolicyAdminController::longestPart);
    });
    auto* error = consoleText(
        QString(), [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); },
        key + QStringLiteral("-error"));
    bindText(error, [c, partKey] { return c->fieldErrors().value(partKey); });
    bindVisible(error, [c, partKey] { return c->fieldErrors().contains(partKey); });
    auto* under = new QWidget;
    auto* underRow = new QHBoxLayout(under);
    underRow->setContentsMargins(0, 0, 0, 0);
    underRow->addWidget(error, 1);
    underRow->addWidget(count, 0, Qt::AlignTop);
    layout::Column{area, under}.spacing(Space::xs).attachTo(holder);
    return holder;
}

QWidget* policyVersionRow(const qm::api::ChatPolicyVersionDto& v)
{
    const QString number = QString::number(v.version.value_or(0));
    auto* column = new QWidget;
    auto* left = new QVBoxLayout;
    left->setSpacing(px(Space::xxs));
    left->addWidget(consoleText(QStringLiteral("Version ") + number, consoleStyle(&TextTheme::titleSmall)));
    left->addWidget(consoleText(ChatPolicyAdminController::publishedLine(v),
                                consoleSecondaryStyle(&TextTheme::bodySmall)));
    auto* agreed =
        consoleText(ChatPolicyAdminController::agreedText(v.acceptances),
                    consoleStyle(&TextTheme::bodyMedium), QStringLiteral("chat-policy-agreed-") + number);
    agreed->setWordWrap(false);
    auto* row = new QHBoxLayout(column);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(left, 1);
    row->addWidget(agreed, 0, Qt::AlignVCenter);
    auto* card = new QMCard(column, kPolicyCardPadding);
    card->setObjectName(QStringLiteral("chat-policy-version-") + number);
    return card;
}

Job<> policyConfirmAndPublish(std::shared_ptr<ChatPolicyAdminController> c)
{
    if (c->publishing.peek() || !c->validate()) co_return;
    ConfirmDialogRequest request;
    request.title =
        QStringLiteral("Publish version ") + QString::number(c->nextVersion()) + QStringLiteral("?");
    request.text = QStringLiteral("Everyone will be asked to agree again. Every student and every member of staff meets "
                                  "the new rules the next time they open chat, and chat stays closed to them until they agree.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Publish");
    auto asked = showConfirmDialog(std::move(request));
    const std::optional<bool> answer = co_await std::move(asked);
    if (answer.value_or(false)) c->publish();
}

} // namespace

ChatPolicyAdminView::ChatPolicyAdminView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ChatPolicyAdminController>(route))
{
    ChatPolicyAdminController* c = _controller.get();
    std::weak_ptr<ChatPolicyAdminController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("chat-policy-admin"), {.title = QStringLiteral("Chat policy"), .refresh = [c] { c->load(); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->setEmpty(QMIconKind::lock,
                   QStringLiteral("Only a platform admin can see and publish the chat policy."));
    page->bindState([c] {
        if (c->deciding()) return ScreenState::loading();
        if (!c->allowed()) return ScreenState::empty();
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    QVBoxLayout* content = page->column();

    // The overview.
    auto* overview = new QWidget;
    overview->setObjectName(QStringLiteral("chat-policy-overview"));
    auto* intro = consoleText(
        QStringLiteral("Everyone who uses chat, staff included, agrees to the current version before "
                                             "chat opens for them. Publishing a new version asks everyone again."),
                       consoleSecondaryStyle(&TextTheme::bodySmall));
    auto* none = new QMEmptyState(QStringLiteral("No chat policy has been published."), QMIconKind::gavel);
    none->setObjectName(QStringLiteral("chat-policy-none"));
    bindVisible(none, [c] { return !c->policy().has_value(); });
    auto* heading =
        consoleText(QString(), consoleStyle(&TextTheme::titleMedium), QStringLiteral("chat-policy-heading"));
    bindText(heading, [c]() -> QString {
        return c->policy() ? QStringLiteral("Version ") + QString::number(c->policy()->version.value_or(0)) +
                                            QStringLiteral(", as everyone reads it") : QString();
    });
    bindVisible(heading, [c] { return c->policy().has_value(); });
    auto* published = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall),
                                  QStringLiteral("chat-policy-published"));
    bindText(published, [c]() -> QString {
        return c->policy() && c->policy()->publishedAt
            ? QStringLiteral("Published ") +
                             ChatPolicyAdminController::dateText(c->policy()->publishedAt->toQDateTime())
            : QString();
    });
    bindVisible(published, [c] { return c->policy() && c->policy()->publishedAt; });
    auto* cards = new ChatPolicyCards(QString(), QString(), QString());
    autorun(cards, std::function<void()>([c, cards] {
                const auto p = c->policy();
                cards->setTexts(p ? p->purpose.value_or(QString()) : QString(),
                                p ? p->offLimits.value_or(QString()) : QString(),
                                p ? p->consequences.value_or(QString()) : QString());
                cards->setVisible(p.has_value());
            }));
    auto* next = new QMButton(
        QStringLiteral("Publish a new version"), [c] { c->startEditing(); }, QMButtonVariant::secondary);
    next->setIconKind(QMIconKind::editNote);
    next->setObjectName(QStringLiteral("chat-policy-new-version"));
    auto* rows = consoleCards<qm::api::ChatPolicyVersionDto>(
        [c] { return c->versions(); }, [](const auto& v) { return QString::number(v.version.value_or(0)); },
        [](const qm::api::ChatPolicyVersionDto& v) -> QWidget* { return policyVersionRow(v); });
    auto* older = new QMButton(
        QStringLiteral("Show older versions"), [c] { c->loadMore(); }, QMButtonVariant::text);
    older->setObjectName(QStringLiteral("chat-policy-older"));
    bindVisible(older, [c] { return c->hasMore(); });
    autorun(older, std::function<void()>([c, older] {
                const bool busy = c->loadingMore();
                older->setBusy(busy);
                older->setEnabled(!busy);
            }));
    layout::Column{intro,
                   none,
                   heading,
                   published,
                   cards,
                   layout::Align{next, Qt::AlignLeft},
                   consoleText(QStringLiteral("Versions"), consoleStyle(&TextTheme::titleMedium)), rows,
                               layout::Align{older, Qt::AlignHCenter}, layout::Stretch{}}
                       .spacing(Space::m)
                       .attachTo(overview);
    bindVisible(overview, [c] { return !c->editing(); });
    content->addWidget(overview);

    // The editor.
    auto* editor = new QWidget;
    editor->setObjectName(QStringLiteral("chat-policy-editor"));
    auto* nextHeading =
        consoleText(QString(), consoleStyle(&TextTheme::titleMedium), QStringLiteral("chat-policy-next"));
    bindText(nextHeading,
             [c]() -> QString { return QStringLiteral("Version ") + QString::number(c->nextVersion()); });
    auto* hint = consoleText(
        QStringLiteral("Markdown, as in the current version. Preview shows it exactly as everyone will "
                                            "read it."),
                       consoleSecondaryStyle(&TextTheme::bodySmall));
    auto* mode = new QMSegmented({{QStringLiteral("write"), QStringLiteral("Write")},
                                   {QStringLiteral("preview"), QStringLiteral("Preview")}},
                                   QStringLiteral("chat-policy-mode"));
    mode->setAccessibleName(QStringLiteral("Write or preview"));
    mode->onChosen = [c](const QString& value) {
        if ((value == QLatin1String("preview")) != c->preview.peek()) c->togglePreview();
    };
    bindProperty(mode, &QMSegmented::setCurrent, [c]() -> QString {
        return c->preview() ? QStringLiteral("preview") : QStringLiteral("write");
    });
    auto* fields = new QWidget;
    layout::Column{
        policyPartField(c, c->purpose, ChatPolicyAdminController::purposeKey,
                        QStringLiteral("What chat is for"), QStringLiteral("chat-policy-purpose")),
                        policyPartField(
                            c, c->offLimits, ChatPolicyAdminController::offLimitsKey,
                            QStringLiteral("What chat is not for"), QStringLiteral("chat-policy-off-limits")),
                            policyPartField(c, c->consequences, ChatPolicyAdminController::consequencesKey,
                                            QStringLiteral("What happens if you break these rules"),
                                                           QStringLiteral("chat-policy-consequences"))}
                                                .spacing(Space::m)
                                                .attachTo(fields);
    bindVisible(fields, [c] { return !c->preview(); });
    auto* previewCards = new ChatPolicyCards(QString(), QString(), QString());
    previewCards->setObjectName(QStringLiteral("chat-policy-preview"));
    autorun(previewCards, std::function<void()>([c, previewCards] {
                if (!c->preview()) return;
                previewCards->setTexts(c->purpose(), c->offLimits(), c->consequences());
            }));
    bindVisible(previewCards, [c] { return c->preview(); });
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [c] { c->cancelEditing(); }, QMButtonVariant::secondary);
    cancel->setObjectName(QStringLiteral("chat-policy-cancel"));
    auto* publish = new QMButton(
        QStringLiteral("Publish"),
                       [weak, c] {
                           if (auto strong = weak.lock())
                               c->launch(policyConfirmAndPublish(strong), QStringLiteral("publishing"));
                       },
                       QMButtonVariant::primary);
    publish->setObjectName(QStringLiteral("chat-policy-publish"));
    autorun(publish, std::function<void()>([c, publish, cancel] {
                const bool busy = c->publishing();
                publish->setBusy(busy);
                publish->setEnabled(!busy);
                cancel->setEnabled(!busy);
            }));
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(cancel, 1);
    buttonRow->addWidget(publish, 1);
    layout::Column{nextHeading,      hint, layout::Align{mode, Qt::AlignLeft}, fields, previewCards, buttons,
                   layout::Stretch{}}
        .spacing(Space::m)
        .attachTo(editor);
    bindVisible(editor, [c] { return c->editing(); });
    content->addWidget(editor);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
