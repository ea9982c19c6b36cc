#include "app/features/groups/join/group_join_view.h"

#include "app/core/screen/bind.h"
#include "app/features/groups/join/group_join_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kJoinIcon = 40;

enum class JoinShows { checking, logIn, loading, previewError, invalid, awaiting, joined, card };

} // namespace

GroupJoinView::GroupJoinView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupJoinController>(route, route.param(QStringLiteral("token"))))
{
    setObjectName(QStringLiteral("groupJoinView"));
    GroupJoinController* c = _controller.get();
    std::weak_ptr<GroupJoinController> weak = _controller;
    const auto act = [weak](auto action) {
        return [weak, action] {
            if (auto p = weak.lock()) action(*p);
        };
    };
    auto* page = groupsPage(QStringLiteral("Join Group"), {}, {}, false);
    const auto shows = [c] {
        if (!c->wellFormed) return JoinShows::previewError;
        if (c->checkingSignIn()) return JoinShows::checking;
        if (!c->signedIn()) return JoinShows::logIn;
        if (c->loadingPreview()) return JoinShows::loading;
        if (c->previewError()) return JoinShows::previewError;
        if (c->invalid()) return JoinShows::invalid;
        if (c->joined() && c->awaitingApproval()) return JoinShows::awaiting;
        if (c->joined()) return JoinShows::joined;
        return JoinShows::card;
    };
    QVBoxLayout* states = groupsStates(page);
    const auto state = [&](const QString& key, GroupsState* widget, JoinShows when) {
        widget->setObjectName(key);
        bindVisible(widget, [shows, when] { return shows() == when; });
        states->addWidget(widget);
        return widget;
    };
    state(QStringLiteral("join-log-in"),
                         new GroupsState(QStringLiteral("Log in or create an account to accept this invite."), QMIconKind::lock,
                             QStringLiteral("Log in"), act([](GroupJoinController& g) { g.goToLogin(); })),
                                         JoinShows::logIn);
    // A link that cannot be used leaves the way a link the app cannot open does: to the home feed.
    const auto backToHome = act([](GroupJoinController& g) { g.backToHome(); });
    auto* refused = state(QStringLiteral("join-preview-error"),
                                         new GroupsState(QString(), QMIconKind::linkOff,
                                                         QStringLiteral("Back to Home"), backToHome),
                                                         JoinShows::previewError);
    bindText(refused->messageLabel(), [c]() -> QString { return c->previewError().value_or(QString()); });
    state(QStringLiteral("join-invalid"),
                         new GroupsState(QStringLiteral("This invite link is invalid, expired, or has been revoked. Ask the group "
                                          "owner or coordinator for a new one."),
                             QMIconKind::linkOff, QStringLiteral("Back to Home"), backToHome),
                                         JoinShows::invalid);
    state(QStringLiteral("join-awaiting"),
        new GroupsState(QStringLiteral("Request sent. A coordinator or the group owner needs to approve you "
                                          "before you can access the group."),
                                       QMIconKind::hourglass,
                                       QStringLiteral("My Groups"),
                                                      act([](GroupJoinController& g) { g.goToMyGroups(); })),
                        JoinShows::awaiting);
    state(QStringLiteral("join-joined"),
        new GroupsState(QStringLiteral("You have joined the group."), QMIconKind::checkCircle,
                                       QStringLiteral("Open group"),
                                                      act([](GroupJoinController& g) { g.openGroup(); })),
                        JoinShows::joined);

    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("join-card"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::m));
    column->addWidget(new QMIconView(QMIconKind::groups, kJoinIcon, QMIconView::ThemeColor(accentColor)), 0,
                      Qt::AlignHCenter);
    // The group's name is server text: escaped before it goes into the bold title.
    auto* title = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setObjectName(QStringLiteral("join-title"));
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    autorun(title, [c, title] {
        const QString name = c->preview() ? c->preview()->groupName.value_or(QStringLiteral("this group"))
                                          : QStringLiteral("this group");
        title->setText(QStringLiteral("Join <b>") + name.toHtmlEscaped() + QStringLiteral("</b>?"));
    });
    column->addWidget(title);
    auto* name = new QLabel(card); // never shown, but the card's: without a parent it outlived the page
    name->setObjectName(QStringLiteral("join-group-name"));
    name->setVisible(false);
    bindText(name, [c]() -> QString {
        return c->preview() ? c->preview()->groupName.value_or(QStringLiteral("this group")) : QString();
    });
    const auto centred = [column](QMLabel* label) {
        label->setAlignment(Qt::AlignHCenter);
        column->addWidget(label);
        return label;
    };
    auto* invitedBy = centred(groupsLabel(QString(), groupsBody()));
    invitedBy->setObjectName(QStringLiteral("join-invited-by"));
    bindText(invitedBy, [c]() -> QString {
        const auto& p = c->preview();
        if (p && p->inviterName && !p->inviterName->isEmpty())
            return QStringLiteral("Invited by ") + *p->inviterName;
        return c->isClassInvite() ? QStringLiteral("You were invited to join a Quillmere class.")
                                  : QStringLiteral("You were invited to join a Quillmere study group.");
    });
    auto* stage = centred(groupsLabel(QString(), groupsTitle()));
    stage->setObjectName(QStringLiteral("join-stage"));
    bindText(stage, [c]() -> QString { return c->stageTitle().value_or(QString()); });
    bindVisible(stage, [c] { return c->stageTitle().has_value(); });
    auto* subjects = centred(
        groupsLabel(QStringLiteral("You will choose your subjects on the next screen."), groupsBody()));
    subjects->setObjectName(QStringLiteral("join-subjects"));
    bindVisible(subjects, [c] { return c->isClassInvite(); });
    auto* approval = centred(groupsLabel(QString(), groupsSecondary()));
    approval->setObjectName(QStringLiteral("join-approval"));
    bindText(approval, [c]() -> QString {
        return c->isClassInvite()
            ? QStringLiteral("This class approves joiners, so you will wait to be let in "
                                                   "\u2014 an invite does not skip that.")
            : QStringLiteral("Your request will need coordinator approval.");
    });
    bindVisible(approval, [c] { return c->preview() && c->preview()->requiresApproval.value_or(false); });
    auto* error = centred(groupsLabel(QString(), groupsError()));
    error->setObjectName(QStringLiteral("join-error"));
    bindText(error, [c]() -> QString { return c->joinError().value_or(QString()); });
    bindVisible(error, [c] { return c->joinError().has_value(); });
    auto* join = new QMButton(QStringLiteral("Join"), [weak] {
        if (auto p = weak.lock()) p->launch(p->join());
    });
    join->setObjectName(QStringLiteral("join-join"));
    join->setFullWidth(true);
    bindProperty(join, &QMButton::setBusy, c->joining);
    bindVisible(join, [c] { return !c->isClassInvite(); });
    column->addWidget(join);
    auto* next =
        new QMButton(QStringLiteral("Continue"), act([](GroupJoinController& g) { g.continueToClass(); }));
    next->setObjectName(QStringLiteral("join-continue"));
    next->setFullWidth(true);
    bindVisible(next, [c] { return c->isClassInvite(); });
    column->addWidget(next);
    // The way out without joining, under the one primary button.
    auto* later = new QMButton(QStringLiteral("Not now"), act([](GroupJoinController& g) { g.notNow(); }),
                                              QMButtonVariant::text);
    later->setObjectName(QStringLiteral("join-not-now"));
    bindEnabled(later, [c] { return !c->joining(); });
    column->addWidget(later, 0, Qt::AlignHCenter);
    bindVisible(card, [shows] { return shows() == JoinShows::card; });
    states->addWidget(card);

    page->bindState([shows] {
        const JoinShows now = shows();
        return now == JoinShows::checking || now == JoinShows::loading ? ScreenState::loading()
                                                                       : ScreenState::empty();
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

} // namespace qm
