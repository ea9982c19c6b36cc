#include "app/features/programmes/mine/my_programmes_views.h"

#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/programmes_entry.h"
#include "app/features/programmes/mine/my_programmes_controllers.h"
#include "platform/state/registry.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_skeleton.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* enrolmentCard(const qm::api::MyClassDto& klass)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    auto* top = new QHBoxLayout;
    // The class's name leads the card; the stage follows in bold body type, and the edition and
    // the state as the server sent it ("ACTIVE") share one small secondary line under it.
    top->addWidget(
        directoryPlain(myClassTitle(klass), [](const AppTheme& t) { return t.textTheme.titleMedium; }), 1);
    auto* kind = directoryPlain(classKindLabel(klass.kind), directorySecondary());
    kind->setObjectName(QStringLiteral("my-class-kind"));
    kind->setWordWrap(false); // the title takes the rest of the row and wraps only when out of room
    top->addWidget(kind, 0, Qt::AlignTop);
    column->addLayout(top);
    if (klass.stageTitle)
        column->addWidget(directoryPlain(*klass.stageTitle, [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withWeight(QFont::DemiBold);
        }));
    if (klass.programmeEdition || klass.status) {
        auto* facts = new QHBoxLayout;
        facts->setContentsMargins(0, 0, 0, 0);
        facts->setSpacing(0);
        if (klass.programmeEdition) {
            auto* edition = directoryPlain(*klass.programmeEdition, directorySecondary());
            edition->setObjectName(QStringLiteral("my-class-edition"));
            facts->addWidget(edition);
        }
        if (klass.programmeEdition && klass.status)
            facts->addWidget(directoryPlain(QStringLiteral(" · "), directorySecondary()));
        if (klass.status) {
            auto* status = directoryPlain(*klass.status, directorySecondary());
            status->setObjectName(QStringLiteral("my-class-status"));
            facts->addWidget(status);
        }
        facts->addStretch(1);
        column->addLayout(facts);
    }
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("my-class-") + klass.spaceId.value_or(QString()));
    QString spoken = myClassTitle(klass) + QStringLiteral(", ");
    if (klass.stageTitle) spoken += *klass.stageTitle + QStringLiteral(", ");
    card->setAccessibleName(spoken + classKindLabel(klass.kind));
    return card;
}

} // namespace

MyProgrammeEnrolmentsView::MyProgrammeEnrolmentsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<MyProgrammeEnrolmentsController>(route))
{
    setObjectName(QStringLiteral("myProgrammesView"));
    MyProgrammeEnrolmentsController* c = _controller.get();
    std::weak_ptr<MyProgrammeEnrolmentsController> weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("My Programmes"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    auto* failed = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                        if (auto p = weak.lock()) p->reload();
                                    });
    failed->setObjectName(QStringLiteral("my-programmes-error"));
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return c->error() && c->classes().empty(); });
    column->addWidget(failed);
    auto* empty =
        new QMEmptyState(QStringLiteral("You have not joined any class yet."), QMIconKind::taskDone);
    empty->setObjectName(QStringLiteral("my-programmes-empty"));
    bindVisible(empty, [c] { return !c->error() && c->classes().empty(); });
    column->addWidget(empty);
    auto* rows = bindList(
        c->classes, ListRows<qm::api::MyClassDto>{
                        .key =
                            [](const qm::api::MyClassDto& k) {
                                return k.spaceId.value_or(k.offeringId.value_or(myClassTitle(k)));
                            },
                        .create = [](const qm::api::MyClassDto& k) -> QWidget* { return enrolmentCard(k); },
                    });
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    column->addStretch(1);
    followLoading(page, [c] { return c->loading() && c->classes().empty(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void MyProgrammeEnrolmentsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    registry->lazyPut<MyProgrammeEnrolmentsController>([registry] {
        return std::make_shared<MyProgrammeEnrolmentsController>(registry->find<ProgrammesService>());
    });
}

} // namespace qm
