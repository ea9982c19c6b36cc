#include "app/features/vetting/widgets/vetting_prompts.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/layout.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_area.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kVerdictDialogWidth = 520;
constexpr int kExplanationMaxHeight = 260;
constexpr int kDialogWidth = 440;
constexpr int kPromptReasonLimit = 1000;

const QString kUndoMessage = QStringLiteral("Undo within 5 seconds if that was a mis-tap.");

// A dialog card: title, content, then the actions at the right.
QWidget* dialogCard(const QString& objectName, const QString& title, QWidget* content,
                    std::vector<QWidget*> actions, int width)
{
    auto* card = new QWidget;
    card->setObjectName(objectName);
    card->setMinimumWidth(width);
    card->setMaximumWidth(width);
    auto* heading = vetting::text(title, vetting::styleOf(&TextTheme::titleLarge));
    heading->setObjectName(objectName + QStringLiteral("-title"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(Space::s));
    buttons->addStretch(1);
    for (QWidget* action : actions)
        buttons->addWidget(action);
    using namespace layout;
    Column{heading, content, buttons}
        .spacing(Space::m)
        .margins(Space::xl, Space::xl, Space::xl, Space::l)
        .attachTo(card);
    return card;
}

// The reason field: at most 1000 characters, with its counter.
QMTextArea* reasonField()
{
    auto* field = new QMTextArea(QStringLiteral("Why should it be removed?"));
    field->setLines(3, 6);
    field->setMaxLength(kPromptReasonLimit, QMTextArea::Limit::cut);
    field->editor()->setObjectName(QStringLiteral("removal-reason"));
    return field;
}

} // namespace

void showUndoSnackbar(const QString& title, std::function<void()> onUndo, const QString& tag)
{
    // Every notice showing or waiting goes first (an earlier undo notice and an error included):
    // queued behind one, the undo notice would lose part of its window while it waits.
    dismissNotices([](const Notice&) { return true; });
    Notice notice(kUndoMessage, NoticeKind::Success, kUndoNoticeFor, title);
    notice.actionLabel = QStringLiteral("Undo");
    notice.action = std::move(onUndo);
    notice.tag = tag;
    showNotice(std::move(notice));
}

QCoro::Task<std::optional<QString>> askExplanationVerdict(VettingQuestion question)
{
    const QString explanation = question.explanation.value_or(QString());
    auto shown = showDialog<QString>([explanation](OverlayResult<QString> done) -> QWidget* {
        auto* content = new QWidget;
        auto* intro = vetting::text(QStringLiteral("AI wrote this explanation and nobody has checked it yet. Approving the question does not "
                           "approve its explanation, so say whether it is right as well."),
            vetting::styleOf(&TextTheme::bodyMedium));
        auto* body = new MarkdownV1View(explanation);
        body->setObjectName(QStringLiteral("explanation-prompt-body"));
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("explanation-prompt-scroll"));
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(kExplanationMaxHeight);
        scroll->setMinimumHeight(
            std::min(kExplanationMaxHeight, body->heightForWidth(kVerdictDialogWidth - 48) + 4));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::m));
        column->addWidget(intro);
        column->addWidget(scroll);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("explanation-prompt-cancel"));
        auto* wrong = new QMButton(
            QStringLiteral("Explanation is wrong"), [done] { done.finish(QStringLiteral("REJECT")); },
                           QMButtonVariant::text);
        wrong->setObjectName(QStringLiteral("explanation-prompt-wrong"));
        auto* good = new QMButton(
            QStringLiteral("Explanation is good"), [done] { done.finish(QStringLiteral("APPROVE")); },
                           QMButtonVariant::primary);
        good->setObjectName(QStringLiteral("explanation-prompt-good"));
        auto* card = dialogCard(QStringLiteral("explanation-prompt"),
                                               QStringLiteral("And the explanation?"), content,
                                                              {cancel, wrong, good}, kVerdictDialogWidth);
        good->setFocus(Qt::OtherFocusReason);
        return card;
    });
    co_return co_await std::move(shown);
}

QCoro::Task<std::optional<QString>> askRemovalReason()
{
    auto shown = showDialog<QString>([](OverlayResult<QString> done) -> QWidget* {
        auto* content = new QWidget;
        auto* intro = vetting::text(QStringLiteral("An admin or supervisor reviews your request. The question stays until they decide."),
            vetting::styleOf(&TextTheme::bodyMedium));
        QMTextArea* field = reasonField();
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        column->addWidget(intro);
        column->addWidget(field);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("removal-reason-cancel"));
        QPlainTextEdit* edit = field->editor();
        auto* send = new QMButton(
            QStringLiteral("Send request"),
                           [done, edit] {
                               const QString reason = edit->toPlainText().trimmed();
                               if (!reason.isEmpty()) done.finish(reason);
                           },
                           QMButtonVariant::primary);
        send->setObjectName(QStringLiteral("removal-reason-send"));
        auto* card = dialogCard(QStringLiteral("removal-reason-dialog"),
                                               QStringLiteral("Ask to remove this question"), content,
                                                              {cancel, send}, kDialogWidth);
        edit->setFocus(Qt::OtherFocusReason);
        return card;
    });
    co_return co_await std::move(shown);
}

} // namespace qm
