#include "app/features/groups/settings/group_settings_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/avatar_switch_section.h"
#include "app/core/shared_ui/chat_switches_section.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/groups/settings/group_settings_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

Job<> settingsConfirmArchive(std::shared_ptr<GroupSettingsController> c, bool archived)
{
    ConfirmDialogRequest request;
    if (!archived) {
        request.title = QStringLiteral("Archive this class?");
        request.text =
            QStringLiteral("Members will still be able to read everything in it, but no one can add to "
                                      "it. It moves to Archived in their list and their phones stop holding its "
                                      "messages. You can reopen it at any time.");
        request.confirmLabel = QStringLiteral("Archive");
    } else {
        request.title = QStringLiteral("Reopen this class?");
        request.text = QStringLiteral(
            "Its chat opens again, it returns to the live list, and phones will hold its messages as before.");
        request.confirmLabel = QStringLiteral("Reopen");
    }
    request.cancelLabel = QStringLiteral("Cancel");
    const std::optional<bool> answer = co_await showConfirmDialog(request);
    if (answer.value_or(false)) co_await c->setArchived(!archived);
}

QMChipSet* settingsChips(const QString& key, std::vector<QMChipSet::Option> options, Rx<QString>& value)
{
    auto* chips = new QMChipSet(QMChipSet::Mode::single, key);
    for (auto& option : options)
        chips->addOption(std::move(option));
    chips->onChosen = [&value](const QString& chosen) {
        if (!chosen.isEmpty()) value.set(chosen);
    };
    bindProperty(chips, &QMChipSet::setCurrent, value);
    return chips;
}

} // namespace

GroupSettingsView::GroupSettingsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupSettingsController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupSettingsView"));
    GroupSettingsController* c = _controller.get();
    std::weak_ptr<GroupSettingsController> weak = _controller;
    auto* page = groupsPage(QStringLiteral("Group settings"), {});
    auto* error = new GroupsState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                      if (auto p = weak.lock()) p->launch(p->load());
                                  });
    error->setObjectName(QStringLiteral("settings-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    QVBoxLayout* states = groupsStates(page);
    states->addWidget(error);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->group()) return ScreenState::content();
        return ScreenState::empty();
    });

    QVBoxLayout* column = page->column();
    column->setSpacing(px(Space::m));
    auto* name = new QMTextField(QStringLiteral("Group name"));
    name->setObjectName(QStringLiteral("settings-name"));
    // An empty field takes the group's name whenever the form is drawn again; typed text stays.
    autorun(name, [c, name] {
        const auto& g = c->group();
        c->error();
        c->loading();
        if (g && name->text().isEmpty()) name->setText(g->name.value_or(QString()));
    });
    column->addWidget(name);
    column->addWidget(groupsHeading(QStringLiteral("Visibility")));
    column->addWidget(settingsChips(QStringLiteral("settings-visibility"), {{QStringLiteral("PRIVATE"), QStringLiteral("Private")},
                                  {QStringLiteral("UNLISTED"), QStringLiteral("Unlisted")}}, c->visibility));
    const auto toggle = [column](const QString& key, const QString& title, Rx<bool>& flag) {
        auto* row = new QMSwitchRow(title);
        row->setObjectName(key);
        bindChecked(row, flag, [&flag](bool on) { flag.set(on); });
        column->addWidget(row);
    };
    toggle(QStringLiteral("settings-uploads"), QStringLiteral("Members may upload resources"),
                                                              c->memberUploadAllowed);
    toggle(QStringLiteral("settings-tests"), QStringLiteral("Members may create tests"),
                                                            c->memberTestCreateAllowed);
    toggle(QStringLiteral("settings-approval"), QStringLiteral("Require approval to join"),
                                                               c->requireJoinApproval);
    column->addWidget(groupsDivider());
    column->addWidget(groupsHeading(QStringLiteral("Coordinator rights")));
    column->addWidget(
        groupsLabel(QStringLiteral("These affect what a coordinator may see/do once one exists. A peer "
                                                 "study group typically keeps these off."),
                                   groupsSecondary()));
    toggle(QStringLiteral("settings-analytics"), QStringLiteral("Coordinator can see member analytics"),
                                                                c->coordinatorAnalyticsVisible);
    toggle(QStringLiteral("settings-cancel"), QStringLiteral("Coordinator can cancel attempts"),
                                                             c->coordinatorCancelAllowed);
    column->addWidget(groupsHeading(QStringLiteral("Leaderboard visibility")));
    column->addWidget(settingsChips(
        QStringLiteral("settings-leaderboard"),
                       {{QStringLiteral("OFF"), QStringLiteral("Off")},
                         {QStringLiteral("COORDINATOR"), QStringLiteral("Coordinators")},
                          {QStringLiteral("MEMBERS"), QStringLiteral("All members")}}, c->leaderboardVisibility));

    // The chat, pictures and names sections, for the group's space once it is known.
    auto* spaceSettings = new QWidget;
    auto* spaceColumn = new QVBoxLayout(spaceSettings);
    spaceColumn->setContentsMargins(0, 0, 0, 0);
    spaceColumn->setSpacing(px(Space::s));
    column->addWidget(spaceSettings);
    autorun(spaceSettings, [c, spaceColumn] {
        const auto& g = c->group();
        if (!g || !g->spaceId || spaceColumn->count() > 0) return;
        if (c->chatSwitches)
            spaceColumn->addWidget(new ChatSwitchesSection(c->chatSwitches, g->spaceId,
                                                           QStringLiteral("Group"), /*divider=*/true));
        spaceColumn->addWidget(new AvatarSwitchSection(c->pictures, g->spaceId));
        spaceColumn->addWidget(
            new NamePolicySection(&c->namePolicy, QStringLiteral("Real names in this group")));
    });

    auto* archive = new QWidget;
    archive->setObjectName(QStringLiteral("settings-archive"));
    auto* archiveColumn = new QVBoxLayout(archive);
    archiveColumn->setContentsMargins(0, 0, 0, 0);
    archiveColumn->setSpacing(px(Space::s));
    archiveColumn->addWidget(groupsDivider());
    auto* heading = groupsHeading(QString());
    heading->setObjectName(QStringLiteral("settings-archive-heading"));
    archiveColumn->addWidget(heading);
    auto* note = groupsLabel(QString(), groupsSecondary());
    archiveColumn->addWidget(note);
    auto* archiveButton = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock(); p && p->archived.peek() && !p->archiving.peek())
                p->launch(settingsConfirmArchive(p, *p->archived.peek()));
        },
        QMButtonVariant::secondary);
    archiveButton->setObjectName(QStringLiteral("settings-archive-button"));
    bindProperty(archiveButton, &QMButton::setBusy, c->archiving);
    auto* archiveRow = new QHBoxLayout;
    archiveRow->addWidget(archiveButton);
    archiveRow->addStretch(1);
    archiveColumn->addLayout(archiveRow);
    autorun(archive, [c, archive, heading, note, archiveButton] {
        const auto state = c->archived();
        archive->setVisible(c->canArchive() && state.has_value());
        if (!state) return;
        heading->setText(*state ? QStringLiteral("This class is archived")
                                : QStringLiteral("When the class is finished"));
        note->setText(
            *state ? QStringLiteral("Its chat is closed and members' devices are not holding its messages. "
                                              "Everything said in it is still here to read, and reopening puts it all "
                                              "back.")
                   : QStringLiteral("Archiving closes the chat, moves this class to Archived for every "
                                              "member, and lets their phones stop holding its messages. Nothing is "
                                              "deleted \u2014 every message, test and result stays, and you can reopen "
                                              "it at any time."));
        archiveButton->setLabel(*state ? QStringLiteral("Reopen class") : QStringLiteral("Archive class"));
    });
    column->addWidget(archive);

    auto* failure = groupsLabel(QString(), groupsError());
    failure->setObjectName(QStringLiteral("settings-failure"));
    bindText(failure, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failure, [c] { return c->error().has_value(); });
    column->addWidget(failure);
    const auto submit = [weak, name] {
        if (auto p = weak.lock()) p->launch(p->save(name->text()));
    };
    auto* save = new QMButton(QStringLiteral("Save"), submit);
    QObject::connect(name, &QMTextField::submitted, save, submit); // Enter in the name field saves
    save->setObjectName(QStringLiteral("settings-save"));
    save->setFullWidth(true);
    bindProperty(save, &QMButton::setBusy, c->saving);
    column->addWidget(save);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace qm
