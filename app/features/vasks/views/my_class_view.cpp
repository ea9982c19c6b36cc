#include "app/features/vasks/views/my_class_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/invite_friends_card.h"
#include "app/core/shared_ui/notice_strip.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/vasks/controllers/my_class_controller.h"
#include "app/features/vasks/widgets/class_invite_buttons.h"
#include "app/features/vasks/widgets/leave_class_dialog.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kAppointWidth = 420;
constexpr int kAppointHeight = 380;
constexpr int kAppointPadding = 24;
constexpr int kClassIconSize = 18;

using Weak = std::weak_ptr<MyClassController>;

template <class Fn>
std::function<void()> withClass(Weak weak, Fn fn)
{
    return [weak, fn] {
        if (auto held = weak.lock()) fn(*held);
    };
}

QString classPlural(qint64 n, const QString& word)
{
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : QStringLiteral("s"));
}

QWidget* countCard(QMIconKind icon, const QString& title, const QString& subtitle, const QString& key,
                   std::function<void()> tap)
{
    auto* subtitleLine = spacesText(subtitle, spacesStyle::bodySmallSecondary());
    subtitleLine->setObjectName(key + QStringLiteral("-subtitle"));
    auto* card = spacesCard(
        layout::Row{spacesIcon(icon),
                    layout::Grow{layout::Column{spacesText(title, spacesStyle::titleSmall()), subtitleLine}
                                     .spacing(Space::xs)
                                     .widget(),
                                 1},
                    spacesChevron()}
            .spacing(Space::m)
            .widget());
    card->setObjectName(key);
    card->setOnTap(std::move(tap));
    return card;
}

QWidget* iconLine(QMIconKind icon, const QString& text)
{
    return layout::Row{spacesIcon(icon, kClassIconSize),
                       layout::Grow{spacesText(text, spacesStyle::bodySmallSecondary()), 1}}
        .spacing(Space::s)
        .widget();
}

QWidget* headerCard(const MyClassController& c)
{
    auto* title = spacesText(c.displayTitle(), spacesStyle::titleMedium());
    title->setObjectName(QStringLiteral("class-title"));
    auto* column = layout::Column{title}.spacing(Space::xs).widget();
    auto* lines = static_cast<QBoxLayout*>(column->layout());
    int shown = 0;
    const auto add = [&](QMIconKind icon, const std::optional<QString>& text) {
        if (!text || text->isEmpty()) return;
        lines->addWidget(iconLine(icon, *text));
        ++shown;
    };
    add(QMIconKind::school, c.schoolName());
    add(QMIconKind::hierarchy, c.programmeLabel());
    add(QMIconKind::mosaic, c.stageLabel());
    if (shown == 0)
        lines->addWidget(
            spacesText(QStringLiteral("A class in your Vasks."), spacesStyle::bodySmallSecondary()));
    auto* card = spacesCard(column);
    card->setObjectName(QStringLiteral("class-header"));
    return card;
}

QWidget* waitingCard(const MyClassController& c)
{
    const auto who = c.coordinator();
    const QString text = who && who->name && !who->name->isEmpty()
        ? QStringLiteral("Your request is with ") + *who->name +
              QStringLiteral(", the class coordinator. You join your courses once they approve you.")
              : QStringLiteral("Your request is with the people who run this class. You join your courses once you are "
                             "approved.");
    auto* card = spacesCard(
        layout::Row{spacesIcon(QMIconKind::hourglass),
                    layout::Grow{layout::Column{
                        spacesText(QStringLiteral("Waiting for approval"), spacesStyle::titleSmall()),
                                   spacesText(text, spacesStyle::bodySmallSecondary())}
                            .spacing(Space::xs)
                            .widget(),
                        1}}
                        .spacing(Space::m)
                        .widget());
    card->setObjectName(QStringLiteral("class-waiting"));
    return card;
}

QWidget* switchRow(const QString& title, const QString& subtitle, bool on, bool enabled, const QString& key,
                   std::function<void(bool)> changed, std::optional<QMIconKind> icon = std::nullopt)
{
    auto* toggle = new QMSwitchRow(title, subtitle);
    toggle->setObjectName(key);
    toggle->setChecked(on);
    toggle->setEnabled(enabled);
    QObject::connect(toggle, &QAbstractButton::toggled, toggle, [changed](bool value) { changed(value); });
    if (!icon) return toggle;
    return layout::Row{spacesIcon(*icon), layout::Grow{toggle, 1}}.spacing(Space::m).widget();
}

QMButton* redButton(const QString& label, QMIconKind icon, const QString& key, bool enabled,
                    std::function<void()> tap)
{
    auto* button = new QMButton(label, std::move(tap), QMButtonVariant::text);
    button->setIconKind(icon);
    button->setDestructive(true);
    button->setObjectName(key);
    button->setEnabled(enabled);
    return button;
}

// --- The appoint dialog ---------------------------------------------------------------------

QWidget* appointDialog(OverlayResult<bool> done, std::shared_ptr<MyClassController> controller)
{
    MyClassController* c = controller.get();
    Weak weak = controller;
    auto appointError = std::make_shared<Rx<std::optional<QString>>>(std::nullopt);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("appoint-dialog"));
    auto* title = spacesText(QStringLiteral("Appoint a coordinator"),
                                            [](const AppTheme& t) { return t.textTheme.titleLarge; });
    auto* intro = spacesText(
        QStringLiteral("Choose one of the class's students. From then on, students ask before they "
                                            "join, and the coordinator approves them."),
                       spacesStyle::bodyMedium());
    auto* field = new QMTextField(QStringLiteral("Search the class by name"));
    field->setObjectName(QStringLiteral("coordinator-search"));
    field->setLeadingIcon(QMIconKind::search);
    QObject::connect(field, &QMTextField::textChanged, field, [weak](const QString& text) {
        if (auto held = weak.lock()) held->searchStudents(text);
    });
    auto* results = new QWidget;
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    autorun(results, [c, weak, resultsLayout, appointError, done] {
        const std::optional<QString> message =
            appointError->value() ? appointError->value() : c->studentSearchError();
        const auto& matches = c->studentMatches();
        const bool searching = c->searchingStudents();
        const bool busy = c->coordinatorBusy();
        const QString query = c->studentQuery().trimmed();
        spacesClear(resultsLayout);
        if (searching && matches.empty()) {
            resultsLayout->addStretch(1);
            resultsLayout->addWidget(new QMSpinner(), 0, Qt::AlignCenter);
            resultsLayout->addStretch(1);
            return;
        }
        if (!matches.empty()) {
            if (message) {
                auto* line = spacesText(*message, spacesStyle::errorSmall());
                line->setObjectName(QStringLiteral("appoint-error"));
                resultsLayout->addWidget(line);
            }
            auto* list = new QWidget;
            auto* listLayout = new QVBoxLayout(list);
            listLayout->setContentsMargins(0, 0, 0, 0);
            listLayout->setSpacing(px(Space::xs));
            for (const auto& member : matches) {
                auto* name = spacesText(member.displayName.value_or(QStringLiteral("A student")),
                                                                    spacesStyle::titleSmall());
                auto* column = layout::Column{name}.spacing(Space::none).widget();
                if (member.alias && !member.alias->isEmpty())
                    static_cast<QBoxLayout*>(column->layout())
                        ->addWidget(spacesText(*member.alias, spacesStyle::bodySmallSecondary()));
                auto* row = new QMCard(layout::Row{spacesIcon(QMIconKind::person), layout::Grow{column, 1}}
                                           .spacing(Space::m)
                                           .widget(),
                                       12);
                row->setObjectName(QStringLiteral("coordinator-candidate-") +
                                                  member.userId.value_or(QString()));
                row->setEnabled(!busy);
                row->setOnTap([weak, member, appointError, done] {
                    if (auto held = weak.lock())
                        held->askToAppoint(member, confirmDialogRunner(),
                                           [appointError, done](std::optional<QString> failure) {
                                               if (!failure) {
                                                   done.finish(true);
                                                   return;
                                               }
                                               appointError->set(failure);
                                           });
                });
                listLayout->addWidget(row);
            }
            listLayout->addStretch(1);
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(list);
            resultsLayout->addWidget(scroll, 1);
            return;
        }
        QMLabel* text = nullptr;
        if (message)
            text = spacesText(*message, spacesStyle::errorSmall());
        else
            text = spacesText(query.isEmpty() ? QStringLiteral("This class has no students yet.")
                                              : QStringLiteral("No student of this class matches that name."),
                                                               spacesStyle::bodySmallSecondary());
        text->setObjectName(QStringLiteral("appoint-message"));
        text->setAlignment(Qt::AlignCenter);
        resultsLayout->addStretch(1);
        resultsLayout->addWidget(text);
        resultsLayout->addStretch(1);
    });
    auto* content = layout::Column{intro, field, layout::Grow{results, 1}}.spacing(Space::m).widget();
    content->setFixedSize(kAppointWidth, kAppointHeight);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("appoint-cancel"));
    QVBoxLayout* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::l));
    column->addWidget(title);
    column->addWidget(content);
    auto* actions = layout::Row{layout::Stretch{1}, cancel}.widget();
    column->addWidget(actions);
    QTimer::singleShot(0, field, [field] { field->lineEdit()->setFocus(Qt::OtherFocusReason); });
    QObject::connect(box, &QObject::destroyed, [held = std::move(controller)] { (void)held; });
    return spacesDialogSurface(box, kAppointPadding);
}

QCoro::Task<> showAppointDialog(std::shared_ptr<MyClassController> controller)
{
    controller->searchStudents(QString());
    OverlayOptions options;
    options.objectName = QStringLiteral("qmKitDialogCard"); // the content paints the dialog surface
    auto shown = showDialog<bool>(
        [controller](OverlayResult<bool> done) { return appointDialog(done, controller); }, options);
    co_await std::move(shown);
}

// --- The coordinator card and the invite section --------------------------------------------

QWidget* coordinatorCard(MyClassController& c, Weak weak)
{
    const auto who = c.coordinator();
    QString subtitle;
    if (!who) {
        subtitle = QStringLiteral("Nobody yet. Until you appoint one, you approve who joins.");
    } else {
        subtitle = who->name.value_or(QStringLiteral("Someone"));
        if (who->email && !who->email->isEmpty()) subtitle += QStringLiteral(" \u00B7 ") + *who->email;
    }
    auto* subtitleLine = spacesText(subtitle, spacesStyle::bodySmallSecondary());
    subtitleLine->setObjectName(QStringLiteral("class-coordinator-name"));
    // Everything under the heading stands on the heading's own edge, beside the icon.
    auto* text = layout::Column{
        layout::Column{spacesText(QStringLiteral("Coordinator"), spacesStyle::titleSmall()), subtitleLine}
                           .spacing(Space::xs)
                           .widget()}
            .spacing(Space::s)
            .widget();
    auto* column = layout::Row{layout::Column{spacesIcon(QMIconKind::verified), layout::Stretch{1}}
                                   .spacing(Space::none)
                                   .widget(),
                               layout::Grow{text, 1}}
                       .spacing(Space::m)
                       .widget();
    auto* lines = static_cast<QBoxLayout*>(text->layout());
    const bool busy = c.coordinatorBusy();
    if (c.canManageCoordinator()) {
        lines->addWidget(
            spacesText(QStringLiteral("The coordinator approves who joins and runs each course until it "
                                                   "has a coordinator of its own."),
                                      spacesStyle::bodySmallSecondary()));
        auto* appoint = new QMButton(
            who
            ? QStringLiteral("Change")
            : QStringLiteral("Appoint coordinator"),
                             [weak] {
                                 if (auto held = weak.lock())
                                     detach(showAppointDialog(held), QStringLiteral("the appoint dialog"));
                             },
                             QMButtonVariant::secondary);
        appoint->setIconKind(QMIconKind::person);
        appoint->setObjectName(QStringLiteral("class-appoint"));
        appoint->setEnabled(!busy);
        auto* buttons = layout::Row{appoint}.spacing(Space::s).widget();
        if (who) {
            static_cast<QBoxLayout*>(buttons->layout())
                ->addWidget(redButton(QStringLiteral("Remove"), QMIconKind::close, QStringLiteral("class-remove-coordinator"), !busy, [weak] {
                        auto held = weak.lock();
                        if (!held) return;
                        held->askThen(confirmDialogRunner(), held->removeQuestion(), [weak] {
                            if (auto again = weak.lock()) again->removeCoordinator();
                        });
                    }));
        }
        static_cast<QBoxLayout*>(buttons->layout())->addStretch(1);
        lines->addWidget(buttons);
        lines->addWidget(switchRow(QStringLiteral("Allow class rep elections"),
            QStringLiteral("Students may elect their own rep, who would replace the coordinator "
                                                  "you appointed."),
                           c.repElectionsAllowed(), !busy,
                           QStringLiteral("class-rep-elections"), [weak](bool on) {
                               if (auto held = weak.lock()) held->setRepElections(on);
                           }));
    }
    if (c.canStepDown()) {
        auto* stepDown = new QMButton(
            QStringLiteral("Step down"),
                           [weak] {
                               if (auto held = weak.lock())
                                   held->askThen(confirmDialogRunner(), held->stepDownQuestion(), [weak] {
                                       if (auto again = weak.lock()) again->stepDown();
                                   });
                           },
                           QMButtonVariant::text);
        stepDown->setObjectName(QStringLiteral("class-step-down"));
        stepDown->setEnabled(!busy);
        lines->addWidget(layout::Row{stepDown, layout::Stretch{1}}.widget());
    }
    auto* card = spacesCard(column);
    card->setObjectName(QStringLiteral("class-coordinator"));
    return card;
}

QString activeLinkLine(const MyClassController& c, const qm::api::GroupInviteDto& invite)
{
    QString line =
        QStringLiteral("Used ") + classPlural(invite.useCount.value_or(0), QStringLiteral("time")) + u'.';
    if (!c.shareableLinksEnabled)
        line += QStringLiteral(" Generate a new link to copy and share one.");
    else if (!c.activeInviteShareable())
        line += QStringLiteral(" Made before links could be copied again. It still works. Make a new link to share it.");
    return line;
}

QWidget* inviteSection(MyClassController& c, Weak weak)
{
    auto* column = layout::Column{
        spacesText(QStringLiteral("Invite to this class"), spacesStyle::titleSmall()),
                   spacesText(QStringLiteral("Share one link. Whoever opens it chooses their courses and "
                                                            "asks to join; a tutor or coordinator then approves them."),
                                             spacesStyle::bodySmallSecondary())}
                       .spacing(Space::s)
                       .widget();
    auto* lines = static_cast<QBoxLayout*>(column->layout());
    const auto fresh = c.freshInvite();
    const auto active = c.activeInvite();
    if (fresh && fresh->inviteUrl && !fresh->inviteUrl->isEmpty() && !c.activeInviteShareable()) {
        const QString url = *fresh->inviteUrl;
        auto* link = spacesText(url, spacesStyle::bodySmall());
        link->setObjectName(QStringLiteral("class-fresh-link"));
        link->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lines->addWidget(link);
        lines->addWidget(
            spacesText(QStringLiteral("Copy it now \u2014 for safety we only store it hashed, so it cannot "
                                                   "be shown again."),
                                      spacesStyle::bodySmallSecondary()));
        lines->addWidget(inviteLinkButtons(withClass(weak, [url](MyClassController& h) { h.copyLink(url); }),
                                           withClass(weak, [url](MyClassController& h) { h.shareLink(url); }),
                                           QStringLiteral("class-fresh-link")));
    } else if (!active) {
        auto* none = spacesText(QStringLiteral("No active link yet."), spacesStyle::bodySmallSecondary());
        none->setObjectName(QStringLiteral("class-no-link"));
        lines->addWidget(none);
    } else {
        const qm::api::GroupInviteDto invite = *active;
        auto* usage = spacesText(activeLinkLine(c, invite), spacesStyle::bodySmallSecondary());
        usage->setObjectName(QStringLiteral("class-active-link-line"));
        auto* revoke = new QMButton(QStringLiteral("Revoke"), withClass(weak, [invite](MyClassController& h) { h.revokeInvite(invite); }),
            QMButtonVariant::text);
        revoke->setObjectName(QStringLiteral("class-revoke-link"));
        revoke->setEnabled(!c.revokingInvite());
        auto* row = layout::Row{
            layout::Grow{layout::Column{
                             spacesText(QStringLiteral("A link is active"), spacesStyle::bodyMedium()), usage}
                                 .spacing(Space::xs)
                                 .widget(),
                             1},
                         revoke}
                .spacing(Space::s)
                .widget();
        row->setObjectName(QStringLiteral("class-active-link"));
        lines->addWidget(row);
        if (c.activeInviteShareable()) {
            const QString url = invite.shareUrl.value_or(QString());
            lines->addWidget(
                inviteLinkButtons(withClass(weak, [url](MyClassController& h) { h.copyLink(url); }),
                                  withClass(weak, [url](MyClassController& h) { h.shareLink(url); }),
                                  QStringLiteral("class-active-link")));
        }
    }
    auto* generate = new QMButton(
        active || fresh ? QStringLiteral("Generate a new link")
                        : QStringLiteral("Generate link"),
                                         withClass(weak, [](MyClassController& h) { h.generateInvite(); }),
                                         QMButtonVariant::secondary);
    generate->setObjectName(QStringLiteral("class-generate-link"));
    generate->setBusy(c.generatingInvite());
    generate->setEnabled(!c.generatingInvite());
    lines->addWidget(layout::Row{generate, layout::Stretch{1}}.widget());
    auto* card = spacesCard(column);
    card->setObjectName(QStringLiteral("class-invites"));
    return card;
}

// --- The list ------------------------------------------------------------------------------

void fillClassList(QVBoxLayout* list, MyClassController& c, Weak weak)
{
    list->addWidget(headerCard(c));
    if (c.noticeStrip()) list->addWidget(new NoticeStripCards(c.noticeStrip()));
    if (c.isWaiting()) {
        list->addWidget(waitingCard(c));
    } else {
        list->addWidget(countCard(
            QMIconKind::groups,
            QStringLiteral("Members"),
                classPlural(c.studentCount(), QStringLiteral("student")) +
                            QStringLiteral(" \u00B7 ") +
                                           classPlural(c.tutorCount(), QStringLiteral("tutor")),
                                                       QStringLiteral("class-members"),
                                                                      withClass(weak,
                                                                                [](MyClassController& h) {
                                                                                    h.openMembers();
                                                                                })));
    }
    list->addWidget(countCard(
        QMIconKind::book, QStringLiteral("Courses"),
                                         classPlural(c.courseCount(), QStringLiteral("course")),
                                                     QStringLiteral("class-courses"),
                                                                    withClass(weak, [](MyClassController& h) {
                                                                        h.openCourses();
                                                                    })));
    if (c.showsInviteFriends()) {
        auto* invite = new InviteFriendsCard(withClass(weak, [](MyClassController& h) { h.copyFriendsLink(); }),
                                             withClass(weak, [](MyClassController& h) { h.shareFriendsLink(); }));
        invite->setInvite(*c.shareableInvite(), c.creditsOn());
        list->addWidget(invite);
    }
    if (c.canApprove()) {
        const qint64 n = c.pendingRequests();
        const QString line = n == 0 ? QStringLiteral("Nobody is waiting to join")
                                    : n == 1
            ? QStringLiteral("1 student waiting \u2014 approve or decline")
            : QString::number(n) + QStringLiteral(" students waiting \u2014 approve or decline");
        list->addWidget(countCard(
            QMIconKind::checkCircle,
            QStringLiteral("Join requests"), line,
                           QStringLiteral("class-join-requests"),
                                          withClass(weak, [](MyClassController& h) { h.openAdmitDesk(); })));
    }
    if (c.canOpenSettings())
        list->addWidget(
            countCard(QMIconKind::tune,
                      QStringLiteral("Class settings"),
                                     QStringLiteral("Chat and other class settings"),
                                                    QStringLiteral("class-settings-door"),
                                                                   withClass(weak, [](MyClassController& h) {
                                                                       h.openSettings();
                                                                   })));
    if (!c.isWaiting() && (c.canManageCoordinator() || c.coordinator() || c.canStepDown()))
        list->addWidget(coordinatorCard(c, weak));
    if (c.canSetApproval()) {
        auto* card = spacesCard(switchRow(
            QStringLiteral("Ask before people join"), c.approvalRequired()
                ? QStringLiteral("New students wait until someone who runs this class approves them.")
                : QStringLiteral("Anyone who finds this class can join straight away."), c.approvalRequired(),
                                 !c.savingApproval(),
                                 QStringLiteral("class-approval"),
                                                [weak](bool on) {
                                                    if (auto held = weak.lock())
                                                        held->setApprovalRequired(on);
                                                },
                                                QMIconKind::lock));
        card->setObjectName(QStringLiteral("class-approval-card"));
        list->addWidget(card);
    }
    if (c.canInvite()) list->addWidget(inviteSection(c, weak));
    if (c.canLeave()) {
        list->addWidget(layout::Row{
            redButton(QStringLiteral("Leave class"), QMIconKind::logout,
                          QStringLiteral("leave-class"), !c.leaving(),
                                         [weak] {
                                             auto held = weak.lock();
                                             if (!held) return;
                                             std::shared_ptr<MyClassController> keep = held;
                                             held->askToLeave([keep, weak] {
                                                 return showLeaveClassDialog(
                                                     keep, [weak](const qm::api::HeldClassRoleDto& role) {
                                                         if (auto again = weak.lock())
                                                             again->openHeldRole(role);
                                                     });
                                             });
                                         }),
                      layout::Stretch{1}}
                .widget());
    }
    if (c.canDelete()) {
        list->addWidget(layout::Row{
            redButton(QStringLiteral("Delete class"), QMIconKind::deleteOutline,
                                     QStringLiteral("class-delete"), !c.deleting(),
                                                    [weak] {
                                                        auto held = weak.lock();
                                                        if (!held) return;
                                                        held->askThen(confirmDialogRunner(),
                                                                      MyClassController::deleteQuestion(
                                                                          held->displayTitle(),
                                                                          held->pendingRequests()),
                                                                      [weak] {
                                                                          if (auto again = weak.lock())
                                                                              again->deleteClass();
                                                                      });
                                                    }),
                      layout::Stretch{1}}
                .widget());
    }
    list->addStretch(1);
}

} // namespace

MyClassView::MyClassView(const RouteContext& route, QWidget* parent)
    : MyClassView(findController<MyClassController>(route, route.param(QStringLiteral("classId"))), parent)
{}

MyClassView::MyClassView(std::shared_ptr<MyClassController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("myClassView"));
    MyClassController* c = _controller.get();
    Weak weak = _controller;
    auto reload = withClass(weak, [](MyClassController& h) { h.load(); });
    auto* frame = new ScreenPage(QStringLiteral("class"), {.title = c->title.value_or(QStringLiteral("Class")), .refresh = reload}, this);
    QVBoxLayout* list = frame->column();
    autorun(frame->scroll(), [c, weak, list] {
        // Everything the list shows; a change of any of these redraws it.
        (void)c->detail();
        (void)c->invites();
        (void)c->freshInvite();
        (void)c->shareableInvite();
        (void)c->generatingInvite();
        (void)c->savingApproval();
        (void)c->coordinatorBusy();
        (void)c->leaving();
        (void)c->deleting();
        (void)c->revokingInvite();
        spacesClear(list);
        if (!c->detail()) return;
        fillClassList(list, *c, weak);
    });
    frame->bindState([c] {
        if (c->detail()) return ScreenState::content();
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::loading();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
