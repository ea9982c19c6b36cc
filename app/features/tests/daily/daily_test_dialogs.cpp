#include "app/features/tests/daily/daily_test_dialogs.h"

#include "app/features/tests/daily/daily_dialog_card.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QStringList>

namespace qm {

namespace {

const QString kDailyMissingKeysAdvice =
    QStringLiteral("Swap these questions in Edit questions, or give them an answer, then enable again.");

QMLabel* dailyDialogText(const QString& text)
{
    auto* label = new QMLabel(text, [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
    });
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

OverlayOptions dailyKitCard(const QString& name)
{
    OverlayOptions options;
    options.objectName = name;
    return options;
}

} // namespace

QStringList missingKeyLines(const std::vector<MissingKey>& keys)
{
    QStringList lines;
    for (const MissingKey& key : keys)
        lines << QStringLiteral("Q%1 has no answer yet.").arg(key.number);
    lines << kDailyMissingKeysAdvice;
    return lines;
}

QCoro::Task<bool> confirmDailyMove(QString title, QString body, QString action)
{
    auto asked = showDialog<bool>(
        [title, body, action](OverlayResult<bool> done) -> QWidget* {
            auto* card = new DailyDialogCard(title);
            card->setObjectName(QStringLiteral("daily-move-dialog"));
            card->addContent(dailyDialogText(body));
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
            cancel->setObjectName(QStringLiteral("daily-move-cancel"));
            auto* confirm = new QMButton(
                action, [done] { done.finish(true); }, QMButtonVariant::primary);
            confirm->setObjectName(QStringLiteral("daily-move-confirm"));
            card->addAction(cancel);
            card->addAction(confirm);
            return card;
        },
        dailyKitCard(QStringLiteral("qmKitDialogCard")));
    const std::optional<bool> answer = co_await std::move(asked);
    co_return answer.value_or(false);
}

QCoro::Task<> showMissingKeys(std::vector<MissingKey> keys)
{
    const QStringList lines = missingKeyLines(keys);
    auto shown = showDialog<bool>(
        [lines](OverlayResult<bool> done) -> QWidget* {
            auto* card = new DailyDialogCard(QStringLiteral("Can't enable yet"));
            card->setObjectName(QStringLiteral("daily-missing-keys"));
            QStringList keyLines = lines.mid(0, lines.size() - 1);
            auto* list = dailyDialogText(keyLines.join(u'\n'));
            list->setObjectName(QStringLiteral("daily-missing-keys-list"));
            card->addContent(list);
            card->addContent(dailyDialogText(lines.last()));
            auto* ok = new QMButton(
                QStringLiteral("OK"), [done] { done.finish(true); }, QMButtonVariant::text);
            ok->setObjectName(QStringLiteral("daily-missing-keys-ok"));
            card->addAction(ok);
            return card;
        },
        dailyKitCard(QStringLiteral("qmKitDialogCard")));
    co_await std::move(shown);
}

} // namespace qm
