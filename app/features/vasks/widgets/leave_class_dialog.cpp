#include "app/features/vasks/widgets/leave_class_dialog.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/question_dialog.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/vasks/controllers/my_class_controller.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kLeaveRolesHeight = 260;

bool leaveTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

QString roleTitle(const qm::api::HeldClassRoleDto& role)
{
    if (role.kind == QStringLiteral("CLASS_COORDINATOR")) return QStringLiteral("You coordinate the class");
    return QStringLiteral("You coordinate ") + role.label.value_or(QStringLiteral("a course"));
}

QString roleSubtitle(const qm::api::HeldClassRoleDto& role)
{
    if (role.kind == QStringLiteral("CLASS_COORDINATOR"))
        return leaveTrue(role.canStepDown)
            ? QStringLiteral("Step down on the Coordinator card of this page.")
            : QStringLiteral("Ask whoever runs this class to take this role off you.");
    return QStringLiteral("Open its members to make someone else coordinator, or step down.");
}

QWidget* roleRow(const qm::api::HeldClassRoleDto& role, const std::function<void()>& tapped)
{
    auto* title = spacesText(roleTitle(role), spacesStyle::titleSmall());
    auto* subtitle = spacesText(roleSubtitle(role), spacesStyle::bodySmallSecondary());
    const bool tappable =
        role.groupId || (role.kind == QStringLiteral("CLASS_COORDINATOR") && leaveTrue(role.canStepDown));
    auto* row = new QWidget;
    QBoxLayout* line =
        layout::Row{spacesIcon(QMIconKind::shield, 20),
                    layout::Grow{layout::Column{title, subtitle}.spacing(Space::xs).widget(), 1}}
            .spacing(Space::m)
            .attachTo(row);
    if (tappable) line->addWidget(spacesChevron(), 0, Qt::AlignVCenter);
    auto* card = new QMCard(row);
    card->setObjectName(QStringLiteral("held-role-") + role.kind.value_or(QString()) + u'-' +
                                       role.label.value_or(QString()));
    if (tappable) card->setOnTap(tapped);
    return card;
}

QWidget* previewBody(const qm::api::LeaveClassPreviewDto& preview, bool creditsOn,
                     const std::function<void(const qm::api::HeldClassRoleDto&)>& openRole)
{
    if (leaveTrue(preview.paidEnrolment)) {
        auto* text = spacesText(
            creditsOn
            ? QStringLiteral("You paid for this class. Leaving it would need a refund, which the app cannot "
                                       "give yet. Ask the provider who runs it.")
            : QStringLiteral("This place cannot be left in the app yet. Ask the provider who runs the class."),
                  spacesStyle::bodyMedium());
        text->setObjectName(QStringLiteral("leave-class-paid"));
        return text;
    }
    const std::vector<qm::api::HeldClassRoleDto> roles =
        preview.rolesToGiveUp.value_or(std::vector<qm::api::HeldClassRoleDto>{});
    if (!roles.empty()) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        auto* first = spacesText(QStringLiteral("Before you can leave: ") + heldRolesSentence(roles),
                                                spacesStyle::bodyMedium());
        first->setObjectName(QStringLiteral("leave-class-roles"));
        column->addWidget(first);
        for (const auto& role : roles)
            column->addWidget(roleRow(role, [openRole, role] { openRole(role); }));
        column->addStretch(1);
        return spacesQuestionScroll(content, kLeaveRolesHeight);
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    auto* summary = spacesText(leaveSummary(preview), spacesStyle::bodyMedium());
    summary->setObjectName(QStringLiteral("leave-class-summary"));
    column->addWidget(summary);
    if (leaveTrue(preview.keepsOwnership))
        column->addWidget(spacesText(QStringLiteral("You still own this class and can manage it."),
                                                    spacesStyle::bodyMedium()));
    const QStringList teaching =
        preview.teaching ? QStringList(preview.teaching->begin(), preview.teaching->end()) : QStringList();
    if (!teaching.isEmpty()) {
        auto* line = spacesText(QStringLiteral("You also stop teaching ") + andList(teaching) + u'.',
                                               spacesStyle::bodyMedium());
        line->setObjectName(QStringLiteral("leave-class-teaching"));
        column->addWidget(line);
    }
    column->addWidget(spacesText(QStringLiteral("Your tests and scores stay."), spacesStyle::bodyMedium()));
    QString rejoin;
    if (!leaveTrue(preview.mayRejoin))
        rejoin =
            QStringLiteral("This class is not taking new members right now, so you may not be able to join "
                                "again soon.");
    else if (leaveTrue(preview.rejoinNeedsApproval))
        rejoin =
            QStringLiteral("You can join again through Join or an invite link; the class will ask before "
                                "letting you back in.");
    else
        rejoin = QStringLiteral("You can join again through Join or an invite link.");
    auto* rejoinLine = spacesText(rejoin, spacesStyle::bodySmallSecondary());
    rejoinLine->setObjectName(QStringLiteral("leave-class-rejoin"));
    column->addWidget(rejoinLine);
    return box;
}

QWidget* leaveDialog(OverlayResult<bool> done, std::shared_ptr<MyClassController> controller,
                     std::function<void(const qm::api::HeldClassRoleDto&)> onOpenRole)
{
    MyClassController* c = controller.get();
    auto* title = spacesText(QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setObjectName(QStringLiteral("leave-class-title"));
    bindText(title, [c]() -> QString {
        const auto& preview = c->leavePreview();
        const QString name = preview && preview->classTitle ? *preview->classTitle : c->displayTitle();
        return QStringLiteral("Leave ") + name + u'?';
    });

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto openRole = [done, onOpenRole](const qm::api::HeldClassRoleDto& role) {
        done.finish(false);
        if (onOpenRole) onOpenRole(role);
    };
    const bool creditsOn = c->creditsOn();
    autorun(content, [c, contentLayout, openRole, creditsOn] {
        const auto& preview = c->leavePreview();
        const bool loading = c->loadingLeavePreview();
        const auto& failure = c->leavePreviewError();
        spacesClear(contentLayout);
        if (loading && !preview) {
            contentLayout->addWidget(spacesQuestionSpinner(QStringLiteral("leave-class-loading")));
        } else if (!preview) {
            auto* text = spacesText(failure.value_or(QStringLiteral("This could not be read. Try again.")),
                                                     spacesStyle::errorMedium());
            text->setObjectName(QStringLiteral("leave-class-error"));
            contentLayout->addWidget(text);
        } else {
            contentLayout->addWidget(previewBody(*preview, creditsOn, openRole));
        }
        spacesRefitDialog(contentLayout->parentWidget());
    });

    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("leave-class-cancel"));
    auto* leave = new QMButton(
        QStringLiteral("Leave class"), [done] { done.finish(true); }, QMButtonVariant::text);
    leave->setObjectName(QStringLiteral("leave-class-confirm"));
    // Only this opening's preview counts.
    auto canLeave = [c] { return c->leavePreviewIsCurrent() && c->leavePreview()->canLeave.value_or(false); };
    bindEnabled(leave, [c, canLeave] { return canLeave() && !c->leaving(); });
    autorun(leave, [leave, canLeave] { leave->setColor(canLeave() ? spacesStyle::danger() : QColor()); });

    // The controller stays while the dialog shows.
    return spacesQuestionDialog(QStringLiteral("leave-class-dialog"), title, content, cancel, leave,
                                               std::move(controller));
}

} // namespace

QString heldRolesSentence(const std::vector<qm::api::HeldClassRoleDto>& roles)
{
    QStringList labels;
    for (const auto& role : roles)
        labels << role.label.value_or(QStringLiteral("a course"));
    return QStringLiteral("You coordinate ") + andList(labels) +
                          QStringLiteral(". Hand ") + (roles.size() == 1 ? QStringLiteral("it")
                                                                         : QStringLiteral("them")) +
                                                       QStringLiteral(" over or step down first.");
}

QString leaveSummary(const qm::api::LeaveClassPreviewDto& preview)
{
    const QString name = preview.classTitle.value_or(QStringLiteral("this class"));
    const std::vector<QString> courses = preview.courses.value_or(std::vector<QString>{});
    const QString verb = leaveTrue(preview.keepsOwnership) ? QStringLiteral("stop being a student in")
                                                           : QStringLiteral("leave");
    const QString start = QStringLiteral("You will ") + verb + u' ' + name;
    if (courses.empty()) return start + u'.';
    if (courses.size() == 1) return start + QStringLiteral(" and its course ") + courses.front() + u'.';
    return start +
           QStringLiteral(" and its %1 courses: ").arg(courses.size()) +
                          QStringList(courses.begin(), courses.end()).join(QStringLiteral(", ")) + u'.';
}

QCoro::Task<std::optional<bool>>
showLeaveClassDialog(std::shared_ptr<MyClassController> controller,
                     std::function<void(const qm::api::HeldClassRoleDto&)> onOpenRole)
{
    auto shown = showSpacesQuestion([controller, onOpenRole](OverlayResult<bool> done) {
        return leaveDialog(done, controller, onOpenRole);
    });
    co_return co_await std::move(shown);
}

} // namespace qm
