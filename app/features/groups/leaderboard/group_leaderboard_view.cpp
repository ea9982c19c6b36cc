#include "app/features/groups/leaderboard/group_leaderboard_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/features/groups/leaderboard/group_leaderboard_controller.h"
#include "app/features/groups/widgets/groups_parts.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kBoardAvatar = 36;
constexpr int kBoardRankWidth = 44;
constexpr qreal kBoardGlyph = 20;

// The grey circle of a person the board does not name.
class BoardHiddenGlyph : public QWidget
{
public:
    BoardHiddenGlyph()
    {
        setFixedSize(kBoardAvatar, kBoardAvatar);
        setObjectName(QStringLiteral("leaderboard-hidden-glyph"));
        auto* icon = new QMIconView(QMIconKind::person, kBoardGlyph, QColor(Qt::white), this);
        icon->move((kBoardAvatar - int(kBoardGlyph)) / 2, (kBoardAvatar - int(kBoardGlyph)) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xFF9E9E9E));
        painter.drawEllipse(rect());
    }
};

QWidget* boardRow(const qm::api::LeaderboardEntryDto& entry, ServiceRegistry* registry)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    auto* rank =
        groupsLabel(QStringLiteral("#") + (entry.rank ? QString::number(*entry.rank) : QStringLiteral("-")),
                                           groupsTitle());
    rank->setObjectName(QStringLiteral("leaderboard-rank"));
    rank->setWordWrap(false);
    rank->setFixedWidth(kBoardRankWidth);
    row->addWidget(rank);
    const bool named = entry.userId.has_value();
    {
        // The avatar shows while the "avatars" switch is on; an unnamed entry has the hidden
        // glyph in its place while it is off.
        PersonAvatarInput input;
        input.name = entry.displayName;
        input.avatar = entry.avatar;
        input.size = kBoardAvatar;
        input.anonymous = !named;
        row->addWidget(new PersonAvatar(input, registry));
        if (!named) {
            auto* glyph = new BoardHiddenGlyph;
            row->addWidget(glyph);
            bindVisible(glyph, [registry] { return !avatarsEnabled(registry); });
        }
    }
    auto* words = new QVBoxLayout;
    words->setSpacing(px(Space::xxs));
    const QString name = entry.displayName.value_or(QString()).trimmed();
    if (!name.isEmpty()) {
        PersonNameInput input;
        input.name = entry.displayName;
        if (named) input.alias = entry.alias;
        auto* person = new PersonName(input);
        // The style follows the theme: light and dark each get their own text colour.
        watchTheme(person, [person, input] {
            PersonNameInput themed = input;
            themed.style = activeTheme().textTheme.titleSmall;
            person->setInput(themed);
        });
        person->setObjectName(QStringLiteral("leaderboard-name"));
        words->addWidget(person);
    }
    auto* attempts = groupsLabel(QString::number(entry.attemptCount.value_or(0)) +
                                 QStringLiteral(" scored attempts"), groupsSecondary());
    attempts->setObjectName(QStringLiteral("leaderboard-attempts"));
    words->addWidget(attempts);
    row->addLayout(words, 1);
    auto* average =
        groupsLabel(entry.averagePercentage ? QString::number(*entry.averagePercentage, 'f', 1) + u'%'
                                            : QStringLiteral("\u2014"), [](const AppTheme& t) {
                                                  return t.textTheme.titleMedium;
                                              });
    average->setObjectName(QStringLiteral("leaderboard-average"));
    average->setWordWrap(false);
    row->addWidget(average);
    QMCard* card = groupsCard(inner);
    card->setObjectName(QStringLiteral("leaderboard-row"));
    return card;
}

} // namespace

GroupLeaderboardView::GroupLeaderboardView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<GroupLeaderboardController>(route, route.param(QStringLiteral("groupId"))))
{
    setObjectName(QStringLiteral("groupLeaderboardView"));
    GroupLeaderboardController* c = _controller.get();
    std::weak_ptr<GroupLeaderboardController> weak = _controller;
    ServiceRegistry* registry = &route.services();
    const auto reload = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = groupsPage(QStringLiteral("Leaderboard"), reload);
    auto* hidden = new GroupsState(QStringLiteral("The leaderboard is not visible to you for this group."),
                                                  QMIconKind::visibilityOff);
    hidden->setObjectName(QStringLiteral("leaderboard-unavailable"));
    auto* error = new GroupsState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), reload);
    error->setObjectName(QStringLiteral("leaderboard-error"));
    bindText(error->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    auto* empty = new GroupsState(QStringLiteral("No scored attempts yet."), QMIconKind::insights);
    empty->setObjectName(QStringLiteral("leaderboard-empty"));
    QVBoxLayout* states = groupsStates(page);
    for (QWidget* w :
         {static_cast<QWidget*>(hidden), static_cast<QWidget*>(error), static_cast<QWidget*>(empty)})
        states->addWidget(w);
    bindVisible(hidden, [c] { return c->unavailable(); });
    bindVisible(error, [c] { return !c->unavailable() && c->error() && c->entries().empty(); });
    bindVisible(empty, [c] { return !c->unavailable() && !c->error() && c->entries().empty(); });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->unavailable() || c->entries().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    auto* rows = bindList<qm::api::LeaderboardEntryDto>(
        [c] { return c->entries(); },
        ListRows<qm::api::LeaderboardEntryDto>{
            .key = [](const qm::api::LeaderboardEntryDto& e) {
                return e.userId.value_or(e.displayName.value_or(QString()));
            },
            .create = [registry](const qm::api::LeaderboardEntryDto& e) -> QWidget* {
                return boardRow(e, registry);
            },
        });
    rows->setObjectName(QStringLiteral("leaderboard-rows"));
    rows->rowLayout()->setSpacing(px(Space::s));
    page->column()->addWidget(rows);
    page->column()->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
}

void GroupLeaderboardView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_controller) _controller->onShown();
}

} // namespace qm
