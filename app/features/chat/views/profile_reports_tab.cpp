#include "app/features/chat/views/profile_reports_tab.h"

#include "app/core/common/time_labels.h"
#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/chat/controllers/chat_moderation_controller.h"
#include "app/features/chat/controllers/profile_reports_controller.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/features/chat/widgets/report_list_page.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kResetNoteMax = 500;

QString aspectLabel(const std::optional<QString>& aspect)
{
    if (aspect == QStringLiteral("NICKNAME")) return QStringLiteral("Nickname");
    if (aspect == QStringLiteral("AVATAR")) return QStringLiteral("Avatar");
    return QStringLiteral("Name");
}

QString reportLine(const qm::api::ProfileReportDto& report)
{
    QStringList parts{aspectLabel(report.aspect), reportReasonLabel(report.reason),
                      report.spaceName.value_or(QStringLiteral("Seen outside a class"))};
    if (report.createdAt)
        parts << TimeLabels::pattern(report.createdAt->toQDateTime(), QStringLiteral("d MMM, HH:mm"));
    return parts.join(QStringLiteral(" · "));
}

Q_LOGGING_CATEGORY(lcProfileReports, "qm.chat.profile-reports", QtWarningMsg)

QCoro::Task<> resetAfterAsking(QPointer<ProfileReportsController> c, qm::api::ProfileReportDto report)
{
    const std::optional<ResetChoice> choice = co_await confirmNicknameReset();
    if (!c || !choice) co_return;
    c->launch(c->reset(report, choice->lockDays, choice->note));
}

QWidget* profileReportCard(ProfileReportsController* c, const qm::api::ProfileReportDto& report, bool busy)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto subject = report.subject.value_or(qm::api::PersonRef{});
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    if (report.aspect == QStringLiteral("AVATAR"))
        head->addWidget(new PersonAvatar(
            PersonAvatarInput{.name = subject.displayName, .avatar = subject.avatar, .size = 48}));
    auto* name = themedPersonName(PersonNameInput{
        .name = subject.displayName, .alias = subject.alias, .fallback = QStringLiteral("Someone")},
        [](const AppTheme& t) { return t.textTheme.titleSmall; });
    head->addWidget(name, 1);
    column->addLayout(head);

    auto* line = chatPlainText(reportLine(report), [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(chatcolors::secondary(t));
    });
    line->setObjectName(QStringLiteral("profile-report-line"));
    column->addWidget(line);

    const QString nickname = report.nicknameWhenReported.value_or(QString());
    QMLabel* nick = nickname.isEmpty()
        ? chatPlainText(QStringLiteral("They had no nickname when this was reported — this is about their "
                                                    "registered name."),
                                       [](const AppTheme& t) { return t.textTheme.bodyMedium; })
        : chatPlainText(
              QStringLiteral("Nickname when reported: \"") + nickname +
                             QStringLiteral("\""), [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    nick->setObjectName(QStringLiteral("profile-report-nickname"));
    column->addWidget(nick);

    const QString comment = report.comment.value_or(QString());
    if (!comment.isEmpty())
        column->addWidget(
            chatPlainText(QStringLiteral("\"") + comment + QStringLiteral("\""), [](const AppTheme& t) {
                return t.textTheme.bodyMedium.withItalic();
            }));

    QPointer<ProfileReportsController> guard(c);
    if (!ProfileReportsController::isPending(report)) {
        auto* outcome = chatPlainText(ProfileReportsController::outcome(report),
                                      [](const AppTheme& t) { return t.textTheme.labelLarge; });
        outcome->setObjectName(QStringLiteral("profile-report-outcome"));
        column->addWidget(outcome);
    } else {
        auto* actions = new QHBoxLayout;
        actions->setSpacing(8);
        actions->addStretch();
        auto* dismiss = new QMButton(
            QStringLiteral("Dismiss"),
                           [guard, report] {
                               if (guard) guard->launch(guard->dismiss(report));
                           },
                           QMButtonVariant::text);
        dismiss->setObjectName(QStringLiteral("profile-report-dismiss"));
        dismiss->setEnabled(!busy);
        actions->addWidget(dismiss);
        if (ProfileReportsController::canReset(report)) {
            auto* reset = new QMButton(QStringLiteral("Reset nickname"), [guard, report] {
                detach(resetAfterAsking(guard, report), lcProfileReports(),
                       QStringLiteral("reset a nickname"));
            });
            reset->setObjectName(QStringLiteral("profile-report-reset"));
            reset->setDestructive(true);
            reset->setEnabled(!busy);
            actions->addWidget(reset);
        }
        const bool pictures = c->canRemovePicture(report);
        if (pictures) {
            auto* remove = new QMButton(QStringLiteral("Remove picture"), [guard, report] {
                if (guard) guard->launch(guard->removePicture(report));
            });
            remove->setObjectName(QStringLiteral("profile-report-remove-picture"));
            remove->setDestructive(true);
            remove->setEnabled(!busy);
            actions->addWidget(remove);
        }
        // What the removal does is read before its button.
        if (pictures)
            column->addWidget(chatPlainText(QStringLiteral("Remove picture deletes it, puts back their other avatar and blocks new uploads for 30 days."),
                [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(chatcolors::secondary(t)); }));
        column->addLayout(actions);
    }
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("profile-report-card"));
    return card;
}

// The reset question's content.
class ResetDialog : public QWidget
{
public:
    explicit ResetDialog(OverlayResult<ResetChoice> done) : _done(std::move(done))
    {
        setObjectName(QStringLiteral("profile-reset-dialog"));
        setMinimumWidth(380);
        setMaximumWidth(520);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 20, 24, 16);
        column->setSpacing(10);
        column->addWidget(chatPlainText(QStringLiteral("Reset this nickname?"), [](const AppTheme& t) {
            return t.textTheme.titleLarge;
        }));
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        auto* inside = new QVBoxLayout(content);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(10);
        inside->addWidget(chatPlainText(QStringLiteral("The nickname is cleared and they show as their first name and initial. They cannot change "
                           "how their name appears until the lock ends. Nothing is added to their conduct record."),
            [](const AppTheme& t) { return t.textTheme.bodyMedium; }));
        inside->addWidget(chatPlainText(QStringLiteral("Lock their name choice for"), [](const AppTheme& t) {
            return t.textTheme.labelLarge;
        }));
        _days = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("lock-days"));
        for (int days : {7, 30, 90}) {
            _days->addOption({QString::number(days), QString::number(days) + QStringLiteral(" days")});
            _days->chip(QString::number(days))
                ->setObjectName(QStringLiteral("lock-days-") + QString::number(days));
        }
        _days->setCurrent(QString::number(ProfileReportsController::defaultLockDays));
        inside->addWidget(_days);
        _note = new QMTextField(QStringLiteral("Note"), QStringLiteral("A note for them (optional)"));
        _note->lineEdit()->setObjectName(QStringLiteral("profile-reset-note"));
        _note->lineEdit()->setMaxLength(kResetNoteMax);
        inside->addWidget(_note);
        auto* count = chatSmallLabel(QStringLiteral("0/500"));
        count->setObjectName(QStringLiteral("profile-reset-count"));
        count->setAlignment(Qt::AlignRight);
        QObject::connect(_note->lineEdit(), &QLineEdit::textChanged, count, [count](const QString& text) {
            count->setText(QString::number(text.size()) + QStringLiteral("/500"));
        });
        inside->addWidget(count);
        scroll->setWidget(content);
        // The dialog's own surface shows through, in either theme.
        content->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [this] { _done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("profile-reset-cancel"));
        auto* confirm = new QMButton(QStringLiteral("Reset"), [this] {
            ResetChoice choice;
            choice.lockDays = _days->current().toInt();
            const QString note = _note->text().trimmed();
            if (!note.isEmpty()) choice.note = note;
            _done.finish(choice);
        });
        confirm->setDestructive(true);
        confirm->setObjectName(QStringLiteral("profile-reset-confirm"));
        column->addLayout(layout::Row{layout::Stretch{1}, cancel, confirm}.spacing(Space::s).build());
    }

private:
    OverlayResult<ResetChoice> _done;
    QMChipSet* _days = nullptr;
    QMTextField* _note = nullptr;
};

} // namespace

QCoro::Task<std::optional<ResetChoice>> confirmNicknameReset()
{
    return showDialog<ResetChoice>(
        [](OverlayResult<ResetChoice> done) -> QWidget* { return new ResetDialog(done); });
}

ProfileReportsTab::ProfileReportsTab(std::shared_ptr<ProfileReportsController> controller, QWidget* parent)
    : QWidget(parent), _c(std::move(controller))
{
    setObjectName(QStringLiteral("profile-reports-tab"));
    ProfileReportsController* c = _c.get();
    // To review, Reset, Dismissed: the one control for choosing a view (segments named
    // "profile-reports-" + the status).
    auto* chips = new QMSegmented({{QStringLiteral("PENDING"), QStringLiteral("To review")},
                                   {QStringLiteral("ACTIONED"), QStringLiteral("Reset")},
                                   {QStringLiteral("DISMISSED"), QStringLiteral("Dismissed")}},
                                  QStringLiteral("profile-reports"));
    chips->onChosen = [c](const QString& value) {
        if (!value.isEmpty()) c->setStatus(value);
    };
    bindProperty(chips, &QMSegmented::setCurrent, c->status);
    auto* chipsBox = new QWidget;
    auto* chipsRow = new QHBoxLayout(chipsBox);
    chipsRow->setContentsMargins(px(Space::l), px(Space::m), px(Space::l), 0);
    chipsRow->addWidget(chips);
    chipsRow->addStretch(1);

    auto* empty =
        new QMEmptyState(QStringLiteral("No reports about names here. Reports about a name or nickname seen "
                                                  "in a class or group you are staff of appear here."),
                                        QMIconKind::badge);
    empty->setObjectName(QStringLiteral("profile-reports-empty"));
    ScreenPane* body = reportListPage(c, QStringLiteral("profile-reports"), empty,
                                      [c](const qm::api::ProfileReportDto& report, bool busy) {
                                          return profileReportCard(c, report, busy);
                                      });
    body->bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                   [c] { c->launch(c->loadMore()); });
    using namespace layout;
    Column{chipsBox, Grow{body, 1}}.spacing(Space::none).attachTo(this);
}

} // namespace qm
