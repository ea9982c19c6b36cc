#include "app/features/vasks/views/vasks_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/chat_inbox_button.h"
#include "app/core/shared_ui/chat_text_parts.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/seams/chat_service.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/vasks/controllers/my_courses_controller.h"
#include "app/features/vasks/controllers/vasks_controller.h"
#include "platform/state/binding.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_count_badge.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kVaskUnreadIconSize = 20;

// The Vask's unread chat count: nothing while chat is off, without a chat service or at 0.
QWidget* vaskUnread(const QString& spaceId, std::shared_ptr<ChatService> chat, ServiceRegistry* registry)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("vask-unread-") + spaceId);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, px(Space::s), 0);
    auto* badge = new QMCountBadge(0, spacesIcon(QMIconKind::forum, kVaskUnreadIconSize), QString());
    layout->addWidget(badge);
    holder->setVisible(false);
    if (!chat) return holder;
    Rx<std::vector<qm::api::ChannelSummaryDto>>* channels = &chat->channels();
    autorun(holder, [holder, badge, channels, spaceId, chat, registry] {
        qint64 unread = 0;
        if (chatEnabled(registry)) {
            for (const auto& channel : channels->value()) {
                if (channel.spaceId == spaceId) {
                    unread = channel.unread.value_or(0);
                    break;
                }
            }
        }
        badge->setCount(int(std::min<qint64>(unread, INT_MAX)));
        badge->setAccessibleName(unreadLabel(unread));
        holder->setVisible(unread > 0);
    });
    return holder;
}

QWidget* vaskCard(const qm::api::VaskSummary& vask, VasksController* c, std::weak_ptr<VasksController> weak,
                  std::shared_ptr<ChatService> chat, ServiceRegistry* registry)
{
    const QString id = vask.id.value_or(QString());
    auto* title = spacesText(vask.title.value_or(QString()), spacesStyle::titleSmall());
    auto* lines = new QWidget;
    QBoxLayout* column = layout::Column{title}.spacing(Space::xs).attachTo(lines);
    if (vask.subtitle && !vask.subtitle->isEmpty())
        column->addWidget(spacesText(*vask.subtitle, spacesStyle::bodySmall()));
    const QString info = c->corpusLabel(vask).value_or(
        VasksController::kindLabel(vask) + QStringLiteral(" \u00B7 ") + VasksController::roleLabel(vask));
    auto* infoLine = spacesText(info, spacesStyle::bodySmallSecondary());
    infoLine->setObjectName(QStringLiteral("vask-info-") + id);
    column->addWidget(infoLine);
    auto* row = new QWidget;
    QBoxLayout* line =
        layout::Row{spacesIcon(spacesVaskIcon(vask.kind.value_or(QString()))), layout::Grow{lines, 1}}
            .spacing(Space::m)
            .attachTo(row);
    if (chat) line->addWidget(vaskUnread(id, chat, registry), 0, Qt::AlignVCenter);
    const bool openable = VasksController::canOpen(vask);
    if (openable) line->addWidget(spacesChevron(), 0, Qt::AlignVCenter);
    auto* card = spacesCard(row);
    card->setObjectName(QStringLiteral("vask-") + id);
    if (openable)
        card->setOnTap([weak, vask] {
            if (auto held = weak.lock()) held->open(vask);
        });
    return card;
}

QString vaskKey(const qm::api::VaskSummary& v)
{
    return v.id.value_or(v.title.value_or(QString()));
}

} // namespace

VasksView::VasksView(const RouteContext& route, QWidget* parent)
    : VasksView(findController<VasksController>(route), route.findOrNull<MyCoursesController>(), &route.services(),
                parent)
{}

VasksView::VasksView(std::shared_ptr<VasksController> controller,
                     std::shared_ptr<MyCoursesController> courses, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller)), _courses(std::move(courses))
{
    setObjectName(QStringLiteral("vasksView"));
    VasksController* c = _controller.get();
    MyCoursesController* own = _courses.get();
    std::weak_ptr<VasksController> weak = _controller;
    std::weak_ptr<MyCoursesController> weakOwn = _courses;
    // The unread counts follow the "chat" switch (read inside each count's binding).
    const std::shared_ptr<ChatService> chat =
        (registry ? *registry : ServiceRegistry::instance()).findOrNull<ChatService>();
    auto reload = [weak, weakOwn] {
        if (auto held = weak.lock()) held->load();
        if (auto mine = weakOwn.lock()) mine->load();
    };
    auto createGroup = [weak] {
        if (auto held = weak.lock()) held->createGroup();
    };

    auto* create = new QMIconButton(QMIconKind::add, QStringLiteral("Create group"));
    create->setObjectName(QStringLiteral("vasks-create-group"));
    QObject::connect(create, &QAbstractButton::clicked, create, createGroup);
    auto* frame = new ScreenPage(QStringLiteral("vasks"),
                                 {.title = QStringLiteral("Vasks"),
                                  .actions = {new ChatInboxButton(registry), create},
                                  .refresh = reload,
                                  .barBottom = new RefreshingStrip(c->feed.refreshing, c->feed.loading)},
                                 this);
    frame->setEmpty(QMIconKind::groups,
                    QStringLiteral("You have not joined anything yet. Create a study group, or use Join to find a class."),
                    QStringLiteral("Create group"), createGroup);
    QVBoxLayout* list = frame->column();
    list->setSpacing(px(kSpacesSectionGap));
    struct GroupDef
    {
        QString title;
        std::function<std::vector<qm::api::VaskSummary>()> items;
        bool more;
    };
    const std::vector<GroupDef> groups{
        {QStringLiteral("Waiting for approval"), [c] { return c->waitingVasks(); }, false},
         {QStringLiteral("Your courses"), [c] { return c->visibleCourses(); }, true},
          {QStringLiteral("Your classes"), [c] { return c->yourClasses(); }, false},
           {QStringLiteral("Your institutions"), [c] { return c->yourInstitutions(); }, false},
            {QStringLiteral("Also in"), [c] { return c->alsoIn(); }, false},
           };
    int index = 0;
    for (const GroupDef& group : groups) {
        auto* heading = spacesText(group.title, spacesStyle::titleSmall());
        heading->setAccessibleDescription(QStringLiteral("heading"));
        auto items = group.items;
        auto* cards = bindList<qm::api::VaskSummary>(
            [items] { return items(); },
            ListRows<qm::api::VaskSummary>{
                .key = vaskKey,
                .create = [c, weak, chat, registry](
                              const qm::api::VaskSummary& v) { return vaskCard(v, c, weak, chat, registry); },
            });
        cards->rowLayout()->setSpacing(px(kSpacesCardGap));
        QObject::connect(cards, &KeyedSection::rowsChanged, cards, [cards] { spacesLayOutNow(cards); });
        auto* section = layout::Column{heading, cards}.spacing(Space::s).widget();
        section->setObjectName(QStringLiteral("vasks-group-%1").arg(index++));
        QBoxLayout* sectionLayout = static_cast<QBoxLayout*>(section->layout());
        if (group.more) {
            auto* more = new QMButton(
                QStringLiteral("See more courses"),
                               [weak] {
                                   if (auto held = weak.lock()) held->seeMoreCourses();
                               },
                               QMButtonVariant::secondary);
            more->setObjectName(QStringLiteral("vasks-see-more-courses"));
            more->setFullWidth(true);
            bindProperty(more, &QMButton::setBusy, [c] { return c->loadingMore(); });
            auto* showing = spacesText(QString(), spacesStyle::bodySmallSecondary());
            showing->setObjectName(QStringLiteral("vasks-courses-showing"));
            bindText(showing, [c] { return c->coursesShowingLabel(); });
            auto* control = layout::Column{more, showing}.spacing(Space::xs).widget();
            bindVisible(control, [c] { return c->hasMoreCourses(); });
            sectionLayout->addWidget(control);
            bindVisible(section, [c, items] { return !items().empty() || c->hasMoreCourses(); });
        } else {
            bindVisible(section, [items] { return !items().empty(); });
        }
        list->addWidget(section);
    }

    // The archive card.
    {
        auto* text = spacesText(QString(), spacesStyle::titleSmall());
        bindText(text, [c]() -> QString {
            return QStringLiteral("Archived: ") + QString::number(c->archivedCount());
        });
        auto* card =
            spacesCard(layout::Row{spacesIcon(QMIconKind::archive), layout::Grow{text, 1}, spacesChevron()}
                           .spacing(Space::m)
                           .widget());
        card->setObjectName(QStringLiteral("vasks-archived"));
        card->setOnTap([weak] {
            if (auto held = weak.lock()) held->openArchived();
        });
        bindVisible(card, [c] { return c->archivedCount() > 0; });
        list->addWidget(card);
    }

    // Your own study.
    if (own) {
        auto* heading = spacesText(QStringLiteral("Your own study"), spacesStyle::titleSmall());
        auto* manage = new QMButton(
            QStringLiteral("Manage"),
                           [weakOwn] {
                               if (auto mine = weakOwn.lock()) mine->openAll();
                           },
                           QMButtonVariant::text);
        manage->setObjectName(QStringLiteral("vasks-own-study-manage"));
        auto* cards =
            bindList(own->courses,
                     ListRows<qm::api::CourseDetail>{
                         .key = [](const qm::api::CourseDetail& course) {
                             return course.id.value_or(course.title.value_or(QString()));
                         },
                         .create =
                             [weakOwn](const qm::api::CourseDetail& course) {
                                 auto* title = spacesText(course.title.value_or(QStringLiteral("Course")),
                                                                                spacesStyle::titleSmall());
                                 auto* card = spacesCard(layout::Row{spacesIcon(QMIconKind::book),
                                                                     layout::Grow{title, 1}, spacesChevron()}
                                                             .spacing(Space::m)
                                                             .widget());
                                 card->setObjectName(QStringLiteral("vasks-own-course-") +
                                                                    course.id.value_or(QString()));
                                 card->setOnTap([weakOwn, course] {
                                     if (auto mine = weakOwn.lock()) mine->openCourse(course);
                                 });
                                 return static_cast<QWidget*>(card);
                             },
                     });
        cards->rowLayout()->setSpacing(px(kSpacesCardGap));
        QObject::connect(cards, &KeyedSection::rowsChanged, cards, [cards] { spacesLayOutNow(cards); });
        auto* section = layout::Column{layout::Row{heading, layout::Stretch{1}, manage}, cards}
                            .spacing(Space::s)
                            .widget();
        section->setObjectName(QStringLiteral("vasks-own-study"));
        bindVisible(section, [own] { return !own->courses().empty(); });
        list->addWidget(section);
    }
    list->addStretch(1);

    frame->bindState([c, own] {
        const auto& state = c->feed();
        if (state.loading) return ScreenState::loading();
        if (state.error && c->vasks().empty()) return ScreenState::failed(state.errorMessage());
        const bool ownCourses = own && !own->courses().empty();
        if (c->vasks().empty() && !ownCourses) return ScreenState::empty();
        return ScreenState::content();
    });
    auto* join = new QMButton(QStringLiteral("Join"), [weak] {
        if (auto held = weak.lock()) held->openJoin();
    });
    join->setObjectName(QStringLiteral("vasks-join"));
    join->setIconKind(QMIconKind::search);

    using namespace layout;
    frame->addFooter(Row{Stretch{1}, join}.margins(Space::l, Space::s).widget());
    frame->addFooter(new AppBottomNav(1, {}, nullptr, frame));
    Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
