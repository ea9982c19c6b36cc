#include "app/features/tests/detail/widgets/confirm_archive_class_test.h"

#include "app/features/tests/daily/daily_dialog_card.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

namespace qm {

QCoro::Task<bool> confirmArchiveClassTest()
{
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard");
    auto asked = showDialog<bool>(
        [](OverlayResult<bool> done) -> QWidget* {
            auto* card = new DailyDialogCard(QStringLiteral("Archive for the whole class?"));
            card->setObjectName(QStringLiteral("archive-class-test"));
            auto* text = new QMLabel(
                QStringLiteral("It leaves everyone's list of tests, and it cannot be undone. "
                                                    "Results already sat are kept."),
                               [](const AppTheme& t) {
                                   return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
                               });
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            card->addContent(text);
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
            cancel->setObjectName(QStringLiteral("archive-cancel"));
            auto* confirm = new QMButton(
                QStringLiteral("Archive for everyone"), [done] { done.finish(true); },
                               QMButtonVariant::primary);
            confirm->setObjectName(QStringLiteral("archive-confirm"));
            card->addAction(cancel);
            card->addAction(confirm);
            return card;
        },
        options);
    const std::optional<bool> answer = co_await std::move(asked);
    co_return answer.value_or(false);
}

} // namespace qm
