#include "app/features/provider/views/provider_classes_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/provider/controllers/provider_classes_controller.h"
#include "app/features/provider/controllers/provider_texts.h"
#include "app/features/provider/widgets/create_class_sheet.h"
#include "app/features/provider/widgets/provider_profile_form.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_status_chip.h"
#include "format/word_table.h"

#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProviderView, "ProviderClassesView")


QMButton* providerDoor(const QString& label, const QString& key, std::function<void()> action)
{
    auto* button = new QMButton(label, std::move(action), QMButtonVariant::text);
    button->setObjectName(key);
    button->setCompact(true);
    return button;
}

QWidget* providerClassCard(const qm::api::ProviderClassDto& klass,
                           std::weak_ptr<ProviderClassesController> weak, bool creditsOn)
{
    const QString id = klass.classId.value_or(QString());
    auto* title = spacesText(klass.title.value_or(QStringLiteral("\u2014")), spacesStyle::titleSmall());
    static const WordTable statuses{{{QStringLiteral("DRAFT"), QStringLiteral("Draft")},
                                     {QStringLiteral("OPEN"), QStringLiteral("Open")},
                                     {QStringLiteral("CLOSED"), QStringLiteral("Closed")},
                                     {QStringLiteral("ARCHIVED"), QStringLiteral("Archived")}}};
    const QString state = klass.status.value_or(QString());
    const QMStatusTone tone = state == QStringLiteral("OPEN")    ? QMStatusTone::positive
                              : state == QStringLiteral("DRAFT") ? QMStatusTone::info
                                                                 : QMStatusTone::neutral;
    auto* status = new QMStatusChip(statuses(state), tone);
    status->setObjectName(QStringLiteral("provider-class-status-") + id);
    auto* price = spacesText(providerPriceLine(klass.priceCredits, klass.termMonths, creditsOn),
                             spacesStyle::bodySmall());
    price->setObjectName(QStringLiteral("provider-class-price-") + id);

    auto* doors = new QWidget;
    QBoxLayout* row = layout::Row{}.spacing(Space::xs).attachTo(doors);
    const bool open = klass.status == QStringLiteral("OPEN");
    auto run = [weak](std::function<void(ProviderClassesController&)> step) {
        return [weak, step] {
            if (auto held = weak.lock()) step(*held);
        };
    };
    QMButton* toggle = providerDoor(open ? QStringLiteral("Close to new students")
                                         : QStringLiteral("Open for enrolment"),
                                    QStringLiteral("provider-class-toggle-") + id,
                                    run([id, open](ProviderClassesController& c) {
                                        c.setStatus(id, open ? QStringLiteral("CLOSED") : QStringLiteral("OPEN"));
                                    }));
    // The row of links starts where the title and price above it start.
    toggle->setFlushStart(true);
    row->addWidget(toggle);
    row->addWidget(providerDoor(QStringLiteral("Students"), QStringLiteral("provider-class-students-") + id, run([id](ProviderClassesController& c) {
            c.open(QStringLiteral("/home/provider/class/") + id + QStringLiteral("/students"));
        })));
    if (klass.spaceId && !klass.spaceId->isEmpty()) {
        const QString space = *klass.spaceId;
        row->addWidget(providerDoor(QStringLiteral("Subjects"),
            QStringLiteral("provider-class-subjects-") + id, run([space](ProviderClassesController& c) {
                c.open(Routes::classSubjectRequirementsPath(space));
            })));
        row->addWidget(
            providerDoor(QStringLiteral("Invite"), QStringLiteral("provider-class-invite-") + id,
                                                                  run([space](ProviderClassesController& c) {
                                                                      c.open(Routes::classInvitesPath(space));
                                                                  })));
        row->addWidget(providerDoor(
            QStringLiteral("Requests"), QStringLiteral("provider-class-requests-") + id,
                                                       run([space](ProviderClassesController& c) {
                                                           c.open(Routes::classRequestsPath(space));
                                                       })));
    }
    if (guidedStudyEnabled()) {
        row->addWidget(providerDoor(QStringLiteral("Cohort progress"),
            QStringLiteral("provider-class-cohort-") + id,
                           run([klass](ProviderClassesController& c) { c.openCohort(klass); })));
    }
    row->addStretch(1);

    auto* card =
        spacesCard(layout::Column{layout::Row{layout::Grow{title, 1}, status}.spacing(Space::s), price, doors}
                       .spacing(Space::xs)
                       .widget());
    card->setObjectName(QStringLiteral("provider-class-") + id);
    return card;
}

} // namespace

ProviderClassesView::ProviderClassesView(const RouteContext& route, QWidget* parent)
    : ProviderClassesView(findController<ProviderClassesController>(route), parent)
{}

ProviderClassesView::ProviderClassesView(std::shared_ptr<ProviderClassesController> controller,
                                         QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("providerClassesView"));
    ProviderClassesController* c = _controller.get();
    std::weak_ptr<ProviderClassesController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->reload();
    };
    auto* frame = new ScreenPage(QStringLiteral("provider"),
                                 {.title = QStringLiteral("My classes"),
                                  .refresh = reload,
                                  .retryLabel = QStringLiteral("Try again")},
                                 this);
    {
        // Without a profile the page shows how to become a provider in place of its list.
        auto* become = layout::Column{}.spacing(kSpacesCardGap).widget();
        become->setObjectName(QStringLiteral("provider-become"));
        auto* steps = static_cast<QVBoxLayout*>(become->layout());
        steps->addWidget(spacesText(QStringLiteral("Become a provider"), spacesStyle::titleMedium()));
        steps->addWidget(spacesText(QStringLiteral("Tell us who you are and what you teach. We review every "
                                                   "provider before their classes go live."),
                                    spacesStyle::bodyMedium()));
        steps->addSpacing(px(Space::s));
        steps->addWidget(new ProviderProfileForm(_controller));
        steps->addStretch(1);
        frame->setEmptyWidget(become);
    }
    QVBoxLayout* list = frame->column();
    {
        auto* review =
            spacesCard(layout::Row{spacesIcon(QMIconKind::hourglass),
                                   layout::Grow{spacesText(QStringLiteral("Your provider profile is under "
                                                                                     "review. You can prepare classes "
                                                                                     "once it is approved."),
                                                                          spacesStyle::bodySmall()),
                                                           1}}
                                       .spacing(Space::m)
                                       .widget());
        review->setObjectName(QStringLiteral("provider-review"));
        bindVisible(review, [c] { return c->isPendingReview(); });
        list->addWidget(review);
        auto* actionError = spacesText(QString(), spacesStyle::errorSmall());
        actionError->setObjectName(QStringLiteral("provider-action-error"));
        bindText(actionError, [c] { return c->actionError().value_or(QString()); });
        bindVisible(actionError, [c] { return c->actionError().has_value(); });
        list->addWidget(actionError);
        auto* holder = new QWidget;
        _classes = static_cast<QVBoxLayout*>(layout::Column{}.spacing(kSpacesCardGap).attachTo(holder));
        list->addWidget(holder);
        auto* empty = spacesText(QStringLiteral("No classes yet. Create one to get started."),
                                                spacesStyle::bodyMedium());
        empty->setObjectName(QStringLiteral("provider-empty"));
        bindVisible(empty, [c] { return c->classes().empty() && c->isActiveProvider(); });
        list->addWidget(empty);
        list->addStretch(1);
    }
    autorun(this, std::function<void()>([this] { rebuildClasses(); }));

    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (!c->hasProfile()) return ScreenState::empty();
        return ScreenState::content();
    });
    auto* newClass = new QMButton(QStringLiteral("New class"), [weak] {
        if (auto held = weak.lock())
            detach(CreateClassSheet::show(held), lcProviderView(), QStringLiteral("the new class sheet"));
    });
    newClass->setObjectName(QStringLiteral("provider-new-class"));
    newClass->setIconKind(QMIconKind::add);
    bindVisible(newClass, [c] { return !c->loading() && c->isActiveProvider(); });

    using namespace layout;
    frame->addFooter(Row{Stretch{1}, newClass}.margins(Space::l).widget());
    Column{frame}.spacing(Space::none).attachTo(this);
}

void ProviderClassesView::rebuildClasses()
{
    const std::vector<qm::api::ProviderClassDto> classes = _controller->classes();
    spacesClear(_classes);
    for (const auto& klass : classes)
        _classes->addWidget(providerClassCard(klass, _controller, _controller->creditsOn()));
}

} // namespace qm
