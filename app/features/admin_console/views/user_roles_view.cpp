#include "app/features/admin_console/views/user_roles_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/features/admin_console/controllers/user_roles_controller.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kRolesRing = 20;
constexpr qreal kRolesHeadingSpacing = 0.8;

QMLabel* rolesHeading(const QString& text, const QString& key = {})
{
    auto* label = consoleText(text.toUpper(), [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t))
            .withLetterSpacing(kRolesHeadingSpacing);
    });
    label->setContentsMargins(0, 0, 0, px(Space::xs));
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

// A switch titled with its name as the server writes it ("SME", "TUTOR"), whose shown value
// follows `value` only; a click asks `change` and goes back until the server's answer moves it.
QWidget* rolesSwitch(const QString& name, const QString& subtitle, std::function<bool()> value,
                     std::function<bool()> busy, std::function<void(bool)> change)
{
    auto* holder = new QWidget;
    auto* sw = new QMSwitchRow(name, subtitle);
    sw->setObjectName(QStringLiteral("role-") + name);
    sw->setCheckable(true);
    auto* ring = new QMSpinner(kRolesRing, 2);
    ring->setObjectName(QStringLiteral("role-busy-") + name);
    QObject::connect(sw, &QAbstractButton::clicked, sw, [sw, change](bool wanted) {
        sw->setChecked(!wanted);
        change(wanted);
    });
    autorun(sw, std::function<void()>([sw, ring, value, busy] {
                const bool on = value();
                const bool working = busy();
                if (sw->isChecked() != on) sw->setChecked(on);
                sw->setEnabled(!working);
                ring->setVisible(working);
            }));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(ring, 0, Qt::AlignVCenter);
    row->addWidget(sw, 1);
    return holder;
}

} // namespace

UserRolesView::UserRolesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<UserRolesController>(route))
{
    UserRolesController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("roles"), {.title = QStringLiteral("Roles"), .refresh = [c] { c->load(); },
                                           .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->error().isEmpty()) return ScreenState::failed(c->error());
        return ScreenState::content();
    });
    QVBoxLayout* content = page->column();

    auto* name = consoleText(QString(), consoleStyle(&TextTheme::titleMedium), QStringLiteral("roles-name"));
    bindText(name, [c] { return c->shownName(); });
    auto* email =
        consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall), QStringLiteral("roles-email"));
    bindText(email, [c] { return c->userRoles() ? c->userRoles()->email.value_or(QString()) : QString(); });
    bindVisible(email,
                [c] { return c->userRoles() && !c->userRoles()->email.value_or(QString()).isEmpty(); });
    content->addLayout(layout::Column{name, email}.spacing(Space::xxs).build());

    // The group: its tutor switch and the member switch.
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("roles-group"));
    const QString groupName = c->inputs().groupName;
    auto* tutor = rolesSwitch(
        UserRolesController::tutorSwitch,
        QStringLiteral("Can write and curate questions for this course, and set its tests. Applies to this group only. "
                       "A tutor is staff, so they leave the member list and the leaderboard."),
            [c] { return c->isTutor(); },
            [c] { return c->busy().contains(UserRolesController::tutorSwitch); },
            [c](bool on) { c->toggleTutor(on); });
    bindVisible(tutor, [c] { return c->canAppointTutors(); });
    auto* member = rolesSwitch(
        UserRolesController::memberSwitch,
        QStringLiteral("Counts as a student of this group despite their SME or CURATOR role — on the member list, the "
                       "leaderboard and its study plans. Use it for a subject they learn rather than one they vet. Does "
                       "not affect the tutor switch above."),
            [c] { return c->countsAsMember(); },
            [c] { return c->busy().contains(UserRolesController::memberSwitch); },
            [c](bool on) { c->toggleMember(on); });
    bindVisible(member, [c] { return c->showsMemberSwitch(); });
    const QString groupHeading =
        groupName.isEmpty() ? QStringLiteral("In this group") : QString(QStringLiteral("In ") + groupName);
    layout::Column{rolesHeading(groupHeading), tutor, member, layout::Gap{Space::l}}
        .spacing(Space::xs)
        .attachTo(group);
    bindVisible(group, [c] { return c->showsGroupSection(); });
    content->addWidget(group);

    // Across the platform: administrators only.
    auto* platform = new QWidget;
    platform->setObjectName(QStringLiteral("roles-platform"));
    auto* platformColumn = new QVBoxLayout(platform);
    platformColumn->setContentsMargins(0, 0, 0, 0);
    platformColumn->setSpacing(px(Space::xs));
    platformColumn->addWidget(rolesHeading(QStringLiteral("Across Quillmere")));
    for (const QString& role : UserRolesController::changeableRoles())
        platformColumn->addWidget(rolesSwitch(
            role, UserRolesController::roleSubtitle(role), [c, role] { return c->has(role); },
            [c, role] { return c->busy().contains(role); }, [c, role](bool on) { c->toggle(role, on); }));
    platformColumn->addSpacing(px(Space::l));
    bindVisible(platform, [c] { return c->isAdmin(); });
    content->addWidget(platform);

    auto* others =
        consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall), QStringLiteral("roles-other"));
    bindText(others, [c]() -> QString {
        return QStringLiteral("Other roles: ") + c->otherRoles().join(QStringLiteral(", "));
    });
    bindVisible(others, [c] { return c->isAdmin() && !c->otherRoles().isEmpty(); });
    content->addWidget(others);
    // Anyone else is told why the platform's roles are not here.
    auto* adminOnly = consoleText(
        QStringLiteral("Only an administrator can see and change a person's roles across "
                                                 "Quillmere."),
                       consoleSecondaryStyle(&TextTheme::bodyMedium), QStringLiteral("roles-admin-only"));
    bindVisible(adminOnly, [c] { return !c->isAdmin(); });
    content->addWidget(adminOnly);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
