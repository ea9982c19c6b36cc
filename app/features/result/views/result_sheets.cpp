#include "app/features/result/views/result_sheets.h"

#include "app/core/common/notice_service.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/result/controllers/test_result_controller.h"
#include "app/features/result/widgets/result_share_card.h"
#include "app/features/result/widgets/result_sheet_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSheetSpinnerSize = 28;
constexpr qreal kSheetSpinnerStroke = 3;
constexpr int kSheetTargetIconSize = 20;
constexpr int kSheetNoteMaxLength = 500;
constexpr int kSheetMinHeight = 160;
const QColor kSheetErrorRed = QColor::fromRgba(0xFFD64545);
const QString kSheetSharing = QStringLiteral("Sharing…");
const QString kSheetShare = QStringLiteral("Share");

QString sheetNameOr(const std::optional<QString>& name, const QString& fallback)
{
    return name && !name->isEmpty() ? *name : fallback;
}

} // namespace

// --- The share sheet

QWidget* makeShareResultSheet(std::shared_ptr<TestResultController> controller, std::optional<qint64> percent,
                              qint64 right, qint64 graded, std::function<void()> close)
{
    TestResultController* c = controller.get();
    auto* sheet = resultSheetFrame(QStringLiteral("result-share-sheet"));
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(resultSheetPadding, resultSheetPadding, resultSheetPadding,
                               resultSheetPadding);
    column->setSpacing(px(Space::m));
    column->addWidget(resultLabel(QStringLiteral("Share your result"), resultTitleStyle(), sheet));
    auto* card = new ResultShareCard(percent, right, graded, sheet);
    column->addWidget(card, 0, Qt::AlignHCenter);

    auto* invite = new QWidget(sheet);
    invite->setObjectName(QStringLiteral("result-share-invite-row"));
    auto* toggle = new QMSwitchRow(QString(), QString(), invite);
    toggle->setObjectName(QStringLiteral("result-share-invite"));
    toggle->secondaryLabel()->setObjectName(QStringLiteral("result-share-invite-subtitle"));
    layout::Column{toggle}.spacing(Space::none).attachTo(invite);
    bindVisible(invite, [c] {
        const auto& context = c->shareContext();
        return context && context->canInvite == true;
    });
    bindText(toggle->titleLabel(), [c]() -> QString {
        const auto& context = c->shareContext();
        return QStringLiteral("Include an invite to ") +
                              sheetNameOr(context ? context->groupName : std::nullopt,
                                          QStringLiteral("this group"));
    });
    bindProperty(static_cast<QMCheckRow*>(toggle), &QMCheckRow::setSecondary, [c]() -> QString {
        const auto& context = c->shareContext();
        const QString group =
            sheetNameOr(context ? context->groupName : std::nullopt, QStringLiteral("this group"));
        if (context && context->requireJoinApproval == true)
            return QStringLiteral("They can ask to join ") + group + QStringLiteral("; you still approve.");
        return QStringLiteral("Anyone who gets this image can join ") + group + QStringLiteral(".");
    });
    bindChecked(toggle, c->includeInvite, [c](bool on) { c->includeInvite.set(on); });
    column->addWidget(invite);

    auto* preview = resultLabel(QString(), resultSmallSecondaryStyle(), sheet);
    preview->setObjectName(QStringLiteral("result-share-preview"));
    preview->setAlignment(Qt::AlignHCenter);
    bindText(preview, [c] { return c->shareText(); });
    column->addWidget(preview);

    auto* share = new QMButton(kSheetShare, {}, QMButtonVariant::primary, sheet);
    share->setIconKind(QMIconKind::share);
    share->setObjectName(QStringLiteral("result-share"));
    share->setFullWidth(true);
    QPointer<QWidget> alive(sheet);
    QPointer<QWidget> boundary(card);
    // The desktop's share dialog opens once the card has been captured: the sheet gives way to
    // it, so one dialog stands in the window (what it does is told by its own notice).
    if (OverlayLayer* overlays = OverlayLayer::current()) {
        QObject::connect(overlays, &OverlayLayer::overlayOpened, sheet, [share, close] {
            if (!share->isEnabled()) close();
        });
    }
    share->setOnPressed([controller, share, alive, boundary, close] {
        if (!share->isEnabled()) return;
        share->setLabel(kSheetSharing);
        share->setEnabled(false);
        QPointer<QMButton> button(share);
        controller->launch(controller->deliver<std::optional<QString>>(
            controller->shareResultCard(boundary), [button, alive, close](std::optional<QString> failure) {
                if (button) {
                    button->setLabel(kSheetShare);
                    button->setEnabled(true);
                }
                // A failure is told also when the sheet already gave way to the share dialog.
                if (failure) {
                    NoticeService::error(*failure);
                    return;
                }
                if (alive) close();
            }));
    });
    column->addWidget(share);

    auto* copy = new QMButton(QStringLiteral("Copy summary instead"), {}, QMButtonVariant::text, sheet);
    copy->setObjectName(QStringLiteral("result-share-copy"));
    copy->setOnPressed([controller, alive, close] {
        controller->launch(controller->deliver<bool>(controller->copySummary(), [alive, close](bool) {
            NoticeService::success(QStringLiteral("Copied — paste it into WhatsApp."));
            if (alive) close();
        }));
    });
    column->addWidget(copy, 0, Qt::AlignHCenter);
    return sheet;
}

void showShareResultSheet(std::shared_ptr<TestResultController> controller, std::optional<qint64> percent,
                          qint64 right, qint64 graded)
{
    controller->launch(controller->loadShareContext());
    auto shown =
        showBottomSheet<bool>([controller, percent, right, graded](OverlayResult<bool> done) -> QWidget* {
            return new QMSheetBody(
                makeShareResultSheet(controller, percent, right, graded, [done] { done.finish(true); }),
                false, 0, 0);
        });
    detach(std::move(shown), QStringLiteral("the share sheet"));
}

// --- The ask-in-chat sheet

namespace {

class ResultAskInChatSheet : public QWidget
{
public:
    ResultAskInChatSheet(std::shared_ptr<TestResultController> controller, QString questionId,
                         std::function<void()> close)
        : _controller(std::move(controller)), _questionId(std::move(questionId)), _close(std::move(close))
    {
        setObjectName(QStringLiteral("result-ask-sheet"));
        setMinimumWidth(resultSheetMinWidth);
        setMaximumWidth(resultSheetMaxWidth);
        setMinimumHeight(kSheetMinHeight);
        _stack = new QStackedWidget(this);
        auto* spinner = layout::Column{layout::Align{new QMSpinner(kSheetSpinnerSize, kSheetSpinnerStroke),
                                                     Qt::AlignCenter}}
                            .widget();
        spinner->setObjectName(QStringLiteral("result-ask-loading"));
        _stack->addWidget(spinner);
        _failure = resultLabel(QString(), resultBodyStyle());
        _failure->setObjectName(QStringLiteral("result-ask-failed"));
        _failure->setAlignment(Qt::AlignCenter);
        _stack->addWidget(_failure);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(resultSheetPadding, resultSheetPadding, resultSheetPadding,
                                  resultSheetPadding);
        outer->addWidget(_stack);
        QPointer<ResultAskInChatSheet> self(this);
        _controller->launch(_controller->deliver<TestResultController::Targets>(
            _controller->askInChatTargets(_questionId), [self](TestResultController::Targets targets) {
                if (self) self->show(std::move(targets));
            }));
    }

private:
    void show(TestResultController::Targets loaded)
    {
        if (!loaded.targets) {
            _failure->setText(loaded.error);
            _stack->setCurrentWidget(_failure);
            return;
        }
        const auto& answer = *loaded.targets;
        _targets = answer.targets.value_or(std::vector<qm::api::ShareTargetDto>{});
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("result-ask-content"));
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        const QString vask = sheetNameOr(answer.vaskName, QStringLiteral("the group"));
        const QString test = sheetNameOr(answer.testTitle, QStringLiteral("this test"));
        column->addWidget(
            resultLabel(QStringLiteral("Ask about this question"), resultTitleStyle(), content));
        column->addWidget(resultLabel(
            QStringLiteral("It arrives as the question itself, without the answer. Anyone in ") + vask +
                           QStringLiteral(" who has not taken ") + test +
                                          QStringLiteral(" yet is asked to take it before they can see it."),
                                                         resultSmallSecondaryStyle(), content));
        if (_targets.empty()) {
            auto* nowhere = resultLabel(QStringLiteral("There is nowhere to send it yet: chat is not switched on in ") +
                sheetNameOr(answer.vaskName, QStringLiteral("this group")) +
                            QStringLiteral(", and you have no conversations with anyone in it."),
                                           resultBodyStyle(), content);
            nowhere->setObjectName(QStringLiteral("result-ask-nowhere"));
            column->addWidget(nowhere);
        } else {
            int index = 0;
            for (const auto& target : _targets) {
                const bool vaskTarget = target.kind == qm::api::ShareTargetDtoKindEnum::VASK;
                auto* row = new QWidget(content);
                auto* radio = new QMCheckRow(QMCheckRow::Mark::radio, target.title.value_or(QString()),
                                             vaskTarget ? QStringLiteral("The group conversation")
                                                        : QStringLiteral("Just the two of you"),
                                             row);
                radio->setObjectName(QStringLiteral("result-ask-target-%1").arg(index));
                radio->secondaryLabel()->setObjectName(QStringLiteral("result-ask-target-kind"));
                radio->setChecked(index == 0); // the first target is chosen
                // One target at a time: choosing one lets go of the others.
                connect(radio, &QAbstractButton::toggled, this, [this, radio](bool on) {
                    if (!on) return;
                    for (QMCheckRow* other : _choices)
                        if (other != radio) other->setChecked(false);
                });
                _choices.push_back(radio);
                auto* icon = new QMIconView(
                    vaskTarget ? QMIconKind::group : QMIconKind::person, kSheetTargetIconSize,
                    [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }, row);
                // The radio leads, as in every list of choices; the kind of target trails.
                layout::Row{layout::Grow{radio, 1}, layout::Align{icon, Qt::AlignVCenter}}
                    .spacing(Space::s)
                    .attachTo(row);
                column->addWidget(row);
                ++index;
            }
            _note = new QMTextField(QStringLiteral("Add a note (optional)"),
                                                   QStringLiteral("Help me with this one"), false, content);
            _note->setObjectName(QStringLiteral("result-ask-note-field"));
            _note->lineEdit()->setObjectName(QStringLiteral("result-ask-note"));
            _note->lineEdit()->setMaxLength(kSheetNoteMaxLength);
            column->addWidget(_note);
        }
        _error = resultLabel(
            QString(),
            [](const AppTheme& theme) { return theme.textTheme.bodySmall.withColor(kSheetErrorRed); },
            content);
        _error->setObjectName(QStringLiteral("result-ask-error"));
        _error->hide();
        column->addWidget(_error);
        _send = new QMButton(
            QStringLiteral("Send"), [this] { send(); }, QMButtonVariant::primary, content);
        _send->setObjectName(QStringLiteral("result-ask-send"));
        _send->setFullWidth(true);
        _send->setEnabled(!_targets.empty());
        column->addWidget(_send);
        _stack->addWidget(content);
        _stack->setCurrentWidget(content);
    }

    void send()
    {
        int chosen = -1;
        for (std::size_t i = 0; i < _choices.size(); ++i)
            if (_choices[i]->isChecked()) chosen = int(i);
        if (_sending || chosen < 0 || chosen >= int(_targets.size())) return;
        _sending = true;
        _send->setBusy(true);
        QPointer<ResultAskInChatSheet> self(this);
        const QString note = _note ? _note->text() : QString();
        _controller->launch(_controller->deliver<std::optional<QString>>(
            _controller->askInChat(_questionId, _targets[size_t(chosen)], note),
            [self](std::optional<QString> failure) {
                if (!self) return;
                self->_sending = false;
                self->_send->setBusy(false);
                if (!failure) {
                    self->_close();
                    return;
                }
                self->_error->setText(*failure);
                self->_error->show();
            }));
    }

    std::shared_ptr<TestResultController> _controller;
    QString _questionId;
    std::function<void()> _close;
    QStackedWidget* _stack;
    QMLabel* _failure;
    std::vector<qm::api::ShareTargetDto> _targets;
    std::vector<QMCheckRow*> _choices;
    QMTextField* _note = nullptr;
    QMLabel* _error = nullptr;
    QMButton* _send = nullptr;
    bool _sending = false;
};

} // namespace

QWidget* makeAskInChatSheet(std::shared_ptr<TestResultController> controller, QString questionId,
                            std::function<void()> close)
{
    return new ResultAskInChatSheet(std::move(controller), std::move(questionId), std::move(close));
}

void showAskInChatSheet(std::shared_ptr<TestResultController> controller, QString questionId)
{
    auto shown = showBottomSheet<bool>([controller, questionId](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(makeAskInChatSheet(controller, questionId, [done] { done.finish(true); }),
                               false, 0, 0);
    });
    detach(std::move(shown), QStringLiteral("the ask-in-chat sheet"));
}

} // namespace qm
