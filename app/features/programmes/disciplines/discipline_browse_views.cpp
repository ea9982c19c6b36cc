#include "app/features/programmes/disciplines/discipline_browse_views.h"

#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/programmes/disciplines/discipline_browse_controllers.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_skeleton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kDbvPlaceholderCount = 3;
constexpr int kDbvPlaceholderHeight = 56;
constexpr Space kDbvCardGap = Space::s; // 8 px between cards
const QColor kDbvClosedDark = QColor::fromRgba(0xFFF2C14E);
const QColor kDbvClosedLight = QColor::fromRgba(0xFF7A5600);

// Three placeholder cards, 8 px apart, while a first load runs.
QWidget* loadingList(const QString& name)
{
    auto* list = new QWidget;
    list->setObjectName(name);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(kDbvCardGap));
    for (int i = 0; i < kDbvPlaceholderCount; ++i)
        column->addWidget(new QMSkeleton(std::nullopt, kDbvPlaceholderHeight));
    return list;
}

QMEmptyState* failedState(const QString& name, std::function<void()> retry)
{
    auto* failed =
        new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), std::move(retry));
    failed->setObjectName(name);
    return failed;
}

// A card that opens something: its title, an optional second line, a chevron.
QMListTile* openingCard(const QString& title, std::optional<QString> second, std::function<void()> onTap)
{
    auto* card = new QMListTile(nullptr, title, std::move(second), QMListTile::chevron(), std::move(onTap));
    card->setLook(QMListTile::Look::card);
    return card;
}

template <class Rows>
void spaceRows(Rows* rows)
{
    rows->rowLayout()->setSpacing(px(kDbvCardGap));
}

StyleOf closedTone()
{
    return [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(t.isDark() ? kDbvClosedDark : kDbvClosedLight);
    };
}

QWidget* classCard(const qm::api::ClassOfferingSummaryDto& klass, ProgrammeClassesController* c,
                   std::weak_ptr<ProgrammeClassesController> weak)
{
    const QString title = klass.title && !klass.title->isEmpty() ? *klass.title : QStringLiteral("Class");
    auto* kind = directoryPlain(classKindLabel(klass.kind), directorySecondary());
    kind->setObjectName(QStringLiteral("class-kind"));
    auto* card = new QMListTile(nullptr, title, std::nullopt, kind, [weak, klass] {
        if (auto p = weak.lock()) p->openClass(klass);
    });
    card->setLook(QMListTile::Look::card);
    card->setLeadingAlignment(Qt::AlignTop);
    const QString spaceId = klass.spaceId.value_or(QString());
    card->setObjectName(QStringLiteral("class-") + spaceId);
    if (klass.stageTitle && !klass.stageTitle->isEmpty()) {
        QMLabel* stage = card->addLine(*klass.stageTitle);
        stage->setObjectName(QStringLiteral("class-stage"));
        stage->setStyleOf(
            [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::DemiBold); });
    }
    if (const auto price = c->priceLine(klass)) {
        QMLabel* line = card->addLine(*price);
        line->setObjectName(QStringLiteral("class-price"));
    }
    if (ProgrammeClassesController::isClosedForJoining(klass)) {
        QMLabel* closed = card->addLine(QStringLiteral("Closed for joining"));
        closed->setObjectName(QStringLiteral("class-closed-") + spaceId);
        closed->setStyleOf(closedTone());
    } else if (klass.approvalRequired.value_or(false)) {
        QMLabel* approval = card->addLine(QStringLiteral("Approval required to join"));
        approval->setObjectName(QStringLiteral("class-approval"));
        approval->setStyleOf(cautionStyle(directoryColoured(kDirectoryAmber)));
    }
    if (c->canManageAccess()) {
        auto* access = directoryTextButton(QStringLiteral("Content access"), QMIconKind::lock, [weak, klass] {
            if (auto p = weak.lock()) p->openEntitlements(klass);
        });
        access->setObjectName(QStringLiteral("class-access"));
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(access);
        row->addStretch(1);
        card->setExtra(holder);
    }
    card->setAccessibleName(c->spokenOf(klass));
    return card;
}

} // namespace

DisciplineBrowseView::DisciplineBrowseView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<DisciplineBrowseController>(
          route, route.hasParam(QStringLiteral("disciplineId")) ? route.param(QStringLiteral("disciplineId"))
                                                                : DisciplineBrowseController::rootTag))
{
    setObjectName(QStringLiteral("disciplineBrowseView"));
    DisciplineBrowseController* c = _controller.get();
    std::weak_ptr<DisciplineBrowseController> weak = _controller;
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Join Class"), .refresh = retry}, nullptr);
    QVBoxLayout* column = page->column();
    column->setSpacing(px(kDbvCardGap));

    auto* placeholders = loadingList(QStringLiteral("disciplines-loading"));
    bindVisible(placeholders, [c] { return c->loading() && c->disciplines().empty(); });
    column->addWidget(placeholders);
    auto* failed = failedState(QStringLiteral("disciplines-error"), retry);
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return !c->loading() && c->error() && c->disciplines().empty(); });
    column->addWidget(failed);

    auto* rows = bindList(
        c->disciplines,
        ListRows<qm::api::DisciplineBrowseDto>{
            .key =
                [](const qm::api::DisciplineBrowseDto& d) {
                    return d.disciplineId.value_or(DisciplineBrowseController::nameOf(d));
                },
            .create = [weak](const qm::api::DisciplineBrowseDto& d) -> QWidget* {
                auto* card = openingCard(DisciplineBrowseController::nameOf(d), std::nullopt, [weak, d] {
                    if (auto p = weak.lock()) p->open(d);
                });
                card->setObjectName(QStringLiteral("discipline-") + d.disciplineId.value_or(QString()));
                return card;
            },
        });
    spaceRows(rows);
    column->addWidget(rows);

    if (c->isTopLevel()) {
        // The hand-over to the institution search, even when no discipline is open yet.
        auto* handOver = openingCard(QStringLiteral("Higher Institution"), QStringLiteral("Find your university, faculty and department"), [weak] {
                if (auto p = weak.lock()) p->openInstitutionBrowse();
            });
        handOver->setObjectName(QStringLiteral("disciplines-higher-institution"));
        bindVisible(handOver, [c] {
            return !(c->loading() && c->disciplines().empty()) && !(c->error() && c->disciplines().empty());
        });
        column->addWidget(handOver);
        auto* none = directoryPlain(QStringLiteral("No exams are open for joining yet. They appear here once published."), directoryBodySecondary());
        none->setObjectName(QStringLiteral("disciplines-none"));
        bindVisible(none, [c] { return !c->loading() && !c->error() && c->disciplines().empty(); });
        column->addWidget(none);
    } else {
        auto* empty = new QMEmptyState(QStringLiteral("Nothing to join here yet."), QMIconKind::school);
        empty->setObjectName(QStringLiteral("disciplines-empty"));
        bindVisible(empty, [c] { return !c->loading() && !c->error() && c->disciplines().empty(); });
        column->addWidget(empty);
    }
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

DisciplineProgrammesView::DisciplineProgrammesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<DisciplineProgrammesController>(route))
{
    setObjectName(QStringLiteral("disciplineProgrammesView"));
    DisciplineProgrammesController* c = _controller.get();
    std::weak_ptr<DisciplineProgrammesController> weak = _controller;
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Programmes"), .refresh = retry}, nullptr);
    QVBoxLayout* column = page->column();
    column->setSpacing(px(kDbvCardGap));

    auto* placeholders = loadingList(QStringLiteral("programmes-loading"));
    bindVisible(placeholders, [c] { return c->loading() && c->programmes().empty(); });
    column->addWidget(placeholders);
    auto* failed = failedState(QStringLiteral("programmes-error"), retry);
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return !c->loading() && c->error() && c->programmes().empty(); });
    column->addWidget(failed);
    auto* empty = new QMEmptyState(QStringLiteral("No programmes are open for enrolment right now."),
                                                  QMIconKind::school);
    empty->setObjectName(QStringLiteral("programmes-empty"));
    bindVisible(empty, [c] { return !c->loading() && !c->error() && c->programmes().empty(); });
    column->addWidget(empty);

    auto* rows = bindList(
        c->programmes,
        ListRows<qm::api::ProgrammeSummaryDto>{
            .key =
                [](const qm::api::ProgrammeSummaryDto& p) {
                    return p.programmeId.value_or(DisciplineProgrammesController::titleOf(p));
                },
            .create = [weak](const qm::api::ProgrammeSummaryDto& p) -> QWidget* {
                std::optional<QString> edition;
                if (p.edition && !p.edition->isEmpty()) edition = *p.edition;
                auto* card = openingCard(DisciplineProgrammesController::titleOf(p), edition, [weak, p] {
                    if (auto c = weak.lock()) c->openProgramme(p);
                });
                card->setObjectName(QStringLiteral("programme-") + p.programmeId.value_or(QString()));
                card->setAccessibleName(DisciplineProgrammesController::spokenOf(p));
                return card;
            },
        });
    spaceRows(rows);
    column->addWidget(rows);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

ProgrammeClassesView::ProgrammeClassesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ProgrammeClassesController>(route))
{
    setObjectName(QStringLiteral("programmeClassesView"));
    ProgrammeClassesController* c = _controller.get();
    std::weak_ptr<ProgrammeClassesController> weak = _controller;
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Classes"), .refresh = retry}, nullptr);
    bindProperty(page->appBar(), &QMAppBar::setTitle, [c] { return c->pageTitle(); });
    QVBoxLayout* column = page->column();
    column->setSpacing(px(kDbvCardGap));

    auto* placeholders = loadingList(QStringLiteral("classes-loading"));
    bindVisible(placeholders, [c] { return c->loading() && c->classes().empty(); });
    column->addWidget(placeholders);
    auto* failed = failedState(QStringLiteral("classes-error"), retry);
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return !c->loading() && c->error() && c->classes().empty(); });
    column->addWidget(failed);
    auto* empty = new QMEmptyState(
        QStringLiteral("No classes are open to join for this programme right now."), QMIconKind::groups);
    empty->setObjectName(QStringLiteral("classes-empty"));
    bindVisible(empty, [c] { return !c->loading() && !c->error() && c->classes().empty(); });
    column->addWidget(empty);

    auto* edition = directoryPlain(QString(), directoryBodySecondary());
    edition->setObjectName(QStringLiteral("classes-edition"));
    bindText(edition, [c]() -> QString {
        return c->programme() ? c->programme()->edition.value_or(QString()) : QString();
    });
    bindVisible(edition, [c] {
        return !c->classes().empty() && c->programme() && c->programme()->edition &&
               !c->programme()->edition->isEmpty();
    });
    column->addWidget(edition);

    auto* rows = bindList(
        c->classes, ListRows<qm::api::ClassOfferingSummaryDto>{
                        .key =
                            [](const qm::api::ClassOfferingSummaryDto& k) {
                                return k.spaceId.value_or(k.offeringId.value_or(k.title.value_or(QString())));
                            },
                        .create = [c, weak](const qm::api::ClassOfferingSummaryDto& k) -> QWidget* {
                            return classCard(k, c, weak);
                        },
                    });
    spaceRows(rows);
    column->addWidget(rows);
    column->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
