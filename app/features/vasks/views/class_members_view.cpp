#include "app/features/vasks/views/class_members_view.h"

#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/name_report_menu.h"
#include "app/core/shared_ui/remove_from_class_dialog.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/vasks/controllers/class_members_controller.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kMemberIconSize = 20;
constexpr int kMemberAvatarSize = 32;
constexpr int kMemberAvatarGap = 12;
constexpr int kMemberRowPadding = 4;
constexpr int kHeadingAbove = 16;
constexpr int kHeadingBelow = 8;
constexpr int kShowMoreSpinner = 24;
const QString kCoordinatorLabel = QStringLiteral("Class coordinator");

using MembersWeak = std::weak_ptr<ClassMembersController>;

QCoro::Task<> membersDoneNow() { co_return; }

QCoro::Task<std::optional<bool>> membersNoAnswer() { co_return std::nullopt; }

QMLabel* sectionHeading(const QString& text, const QString& key)
{
    auto* heading = spacesText(text, spacesStyle::titleSmall());
    heading->setObjectName(key);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    heading->setContentsMargins(0, kHeadingAbove, 0, kHeadingBelow);
    return heading;
}

QString memberKey(const qm::api::ClassMemberDto& m)
{
    return m.userId.value_or(m.displayName.value_or(QString()));
}

QWidget* memberRow(const qm::api::ClassMemberDto& member, QMIconKind icon, ClassMembersController* c,
                   MembersWeak weak, const Rx<bool>* wide)
{
    const QString id = member.userId.value_or(QString());
    const bool coordinator = member.coordinator.value_or(false);
    auto* name = new PersonName(
        {.name = member.displayName, .alias = member.alias, .fallback = QStringLiteral("Member")});
    name->setObjectName(QStringLiteral("member-name-") + id);
    auto* block = new QWidget;
    QBoxLayout* lines = layout::Column{name}.spacing(Space::none).attachTo(block);
    lines->setAlignment(Qt::AlignVCenter);
    if (coordinator) {
        auto* below = spacesText(kCoordinatorLabel, spacesStyle::bodySmallSecondary());
        below->setObjectName(QStringLiteral("class-coordinator-label"));
        lines->addWidget(below);
        const PersonNameInput input = name->input();
        autorun(name, [name, below, wide, input] {
            PersonNameInput shown = input;
            if (wide->value()) shown.suffix = kCoordinatorLabel;
            name->setInput(shown);
            below->setVisible(!wide->value());
        });
    }
    auto* row = new QWidget;
    QBoxLayout* line = layout::Row{spacesIcon(icon, kMemberIconSize),
                                   new PersonAvatar({.name = member.displayName,
                                                     .avatar = member.avatar,
                                                     .size = kMemberAvatarSize,
                                                     .trailingGap = kMemberAvatarGap}),
                                   layout::Grow{block, 1}}
                           .spacing(Space::m)
                           .attachTo(row);
    ReportNameMenu::ReportAction report;
    if (c->canReportName(member))
        report = [weak, member](ReportChoice choice) {
            if (auto held = weak.lock()) held->launch(held->reportNameJob(member, std::move(choice)));
            return membersDoneNow();
        };
    ReportNameMenu::RemoveAction remove;
    if (ClassMembersController::canRemove(member))
        remove = [weak, member] {
            if (auto held = weak.lock())
                held->confirmRemoval(member, [weak](quint64 opening, std::optional<QString> shown) {
                    if (auto again = weak.lock())
                        return showRemoveFromClassDialog(&again->removal, again->creditsOn(), again, opening,
                                                         std::move(shown));
                    return membersNoAnswer();
                });
            return membersDoneNow();
        };
    // Every row is as tall as one with the menu, whether or not this member has one.
    row->setMinimumHeight(QMIconButton::side);
    if (report || remove) {
        auto* more = new ReportNameMenu(member.displayName, std::move(report), std::move(remove));
        more->setObjectName(QStringLiteral("member-menu-") + id);
        line->addWidget(more, 0, Qt::AlignVCenter);
    }
    auto* card = spacesCard(row);
    // A compact row: the menu button's height and a small margin above and below it.
    card->layout()->setContentsMargins(kSpacesCardPadding, kMemberRowPadding, kSpacesCardPadding,
                                       kMemberRowPadding);
    card->setObjectName(QStringLiteral("member-") + id);
    return card;
}

} // namespace

ClassMembersView::ClassMembersView(const RouteContext& route, QWidget* parent)
    : ClassMembersView(findController<ClassMembersController>(route, route.param(QStringLiteral("spaceId"))),
                                                              parent)
{}

ClassMembersView::ClassMembersView(std::shared_ptr<ClassMembersController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("classMembersView"));
    ClassMembersController* c = _controller.get();
    MembersWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("members"), {.title = QStringLiteral("Members"), .refresh = reload}, this);
    frame->setEmpty(QMIconKind::groups, QStringLiteral("Nobody has joined this class yet."));
    QVBoxLayout* list = frame->column();
    const Rx<bool>* wide = &_wide;

    auto* note = new RealNamesNote(QStringLiteral("class"));
    bindVisible(note, [c] { return c->realNames(); });
    list->addWidget(note);

    auto* tutorsHeading = sectionHeading(QString(), QStringLiteral("members-tutors-heading"));
    bindText(tutorsHeading, [c] { return QStringLiteral("Tutors (%1)").arg(c->tutors().size()); });
    auto* tutorRows = bindList(c->tutors, ListRows<qm::api::ClassMemberDto>{
                                              .key = memberKey,
                                              .create =
                                                  [c, weak, wide](const qm::api::ClassMemberDto& m) {
                                                      return memberRow(m, QMIconKind::school, c, weak, wide);
                                                  },
                                          });
    tutorRows->rowLayout()->setSpacing(px(kSpacesCardGap));
    QObject::connect(tutorRows, &KeyedSection::rowsChanged, tutorRows,
                     [tutorRows] { spacesLayOutNow(tutorRows); });
    auto* tutors = layout::Column{tutorsHeading, tutorRows}.spacing(Space::none).widget();
    tutors->setObjectName(QStringLiteral("members-tutors"));
    bindVisible(tutors, [c] { return !c->tutors().empty(); });
    list->addWidget(tutors);

    list->addWidget(
        sectionHeading(QStringLiteral("Students"), QStringLiteral("members-students-heading")));
    auto* studentRows =
        bindList(c->students, ListRows<qm::api::ClassMemberDto>{
                                  .key = memberKey,
                                  .create =
                                      [c, weak, wide](const qm::api::ClassMemberDto& m) {
                                          return memberRow(m, QMIconKind::person, c, weak, wide);
                                      },
                              });
    studentRows->rowLayout()->setSpacing(px(kSpacesCardGap));
    QObject::connect(studentRows, &KeyedSection::rowsChanged, studentRows,
                     [studentRows] { spacesLayOutNow(studentRows); });
    list->addWidget(studentRows);
    auto* noStudents = spacesText(QStringLiteral("No students yet."), spacesStyle::bodySmallSecondary());
    noStudents->setObjectName(QStringLiteral("members-no-students"));
    bindVisible(noStudents, [c] { return c->students().empty(); });
    list->addWidget(noStudents);

    auto* more = new QMButton(
        QString(),
        [weak] {
            if (auto held = weak.lock()) held->loadMore();
        },
        QMButtonVariant::text);
    more->setObjectName(QStringLiteral("members-show-more"));
    bindText(more, [c] { return c->showMoreLabel(); });
    bindVisible(more, [c] { return !c->loadingMore(); });
    auto* moreSpinner = new QMSpinner(kShowMoreSpinner);
    moreSpinner->setObjectName(QStringLiteral("members-loading-more"));
    bindVisible(moreSpinner, [c] { return c->loadingMore(); });
    auto* moreRow = layout::Row{layout::Stretch{1}, more, moreSpinner, layout::Stretch{1}}.widget();
    bindVisible(moreRow, [c] { return c->hasMore(); });
    list->addWidget(moreRow);
    list->addStretch(1);

    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->students().empty() && c->tutors().empty()) return ScreenState::empty();
        return ScreenState::content();
    });

    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

void ClassMembersView::followWindowWidth()
{
    if (QWidget* top = window()) _wide.set(top->width() >= wideWindow);
}

void ClassMembersView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void ClassMembersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followWindowWidth();
}

} // namespace qm
