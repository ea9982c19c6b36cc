#include "app/features/question_sufficiency/views/sufficiency_list_view.h"

#include "app/core/navigation/manage_sections.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"
#include "app/features/question_sufficiency/sufficiency_text.h"
#include "app/features/question_sufficiency/widgets/sufficiency_widgets.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_score_ring.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_tab_strip.h"
#include "widgets/qm_text_field.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSlvTarget = 80;

StyleOf slvMuted()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

QWidget* slvCourseRow(SufficiencyListController* c, const qm::api::CourseSufficiencyDto& course)
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::m));
    auto* ring = new QMScoreRing(int(course.score.value_or(0)), 48);
    ring->setToolTip(QMScoreRing::semanticsLabel(ring->score()) +
                     QStringLiteral(": how well the questions cover the outline"));
    line->addWidget(ring, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::s));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(px(Space::s));
    // One line: the code in full while it fits, then the title in the rest; whichever runs out of
    // room ends in an ellipsis, and neither widens the row.
    const QString code = course.code.value_or(QString()).trimmed();
    const QString title = course.title.value_or(QString()).trimmed();
    auto* codeLabel = new QMElidedLabel(code.isEmpty() ? title : code,
                                        [](const AppTheme& t) { return t.textTheme.titleSmall; });
    codeLabel->setObjectName(QStringLiteral("sufficiency-heading-code"));
    if (!code.isEmpty() && !title.isEmpty() && title != code) {
        codeLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        heading->addWidget(codeLabel);
        auto* titleLabel = new QMElidedLabel(title, [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t));
        });
        titleLabel->setObjectName(QStringLiteral("sufficiency-heading-title"));
        heading->addWidget(titleLabel, 1);
    } else {
        heading->addWidget(codeLabel, 1);
    }
    const qint64 q = course.quantityPct.value_or(0);
    const qint64 d = course.difficultyPct.value_or(0);
    const qint64 v = course.vettedPct.value_or(0);
    auto* pill = new SufficiencyPill(SufficiencyText::readiness(course.ready, course.weakest),
                                     SufficiencyText::weakestTone(q, d, v, course.ready, course.weakest));
    // The heading gives way first: the readiness stays whole beside it.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    heading->addWidget(pill);
    column->addLayout(heading);
    column->addWidget(new SufficiencyBars(q, d, v, kSlvTarget));
    line->addLayout(column, 1);
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("sufficiency-course-") + course.courseId.value_or(QString()));
    card->setOnTap([c, course] { c->open(course); });
    return card;
}

class SlvDisciplineSheet : public QWidget
{
public:
    SlvDisciplineSheet(SufficiencyListController* c, OverlayResult<bool> done) : _c(c), _done(done)
    {
        setObjectName(QStringLiteral("sufficiency-discipline-sheet"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        column->addWidget(libText(QStringLiteral("Pick a discipline"),
                                                 [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        column->addWidget(
            libText(QStringLiteral("Courses under it and everything beneath it."), libSmallSecondary()));
        auto* search = new QMTextField(QStringLiteral("Search disciplines"));
        search->lineEdit()->setObjectName(QStringLiteral("sufficiency-discipline-search"));
        search->lineEdit()->setClearButtonEnabled(true);
        QObject::connect(search, &QMTextField::textChanged, this,
                         [c](const QString& text) { c->disciplineQuery.set(text); });
        column->addWidget(search);
        auto* rows = new QWidget;
        rows->setAutoFillBackground(false);
        auto* list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(rows);
        scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(scroll, 1);
        autorun(rows, [this, c, list] {
            libClear(list);
            const auto options = c->disciplineOptions();
            const auto chosen = c->disciplineId();
            if (c->disciplinesLoading() && c->allDisciplines().empty()) {
                list->addWidget(new QMSpinner(24), 0, Qt::AlignHCenter);
                list->addStretch(1);
                return;
            }
            list->addWidget(
                row(QStringLiteral("All disciplines"), std::nullopt,
                                   QStringLiteral("sufficiency-discipline-all"), !chosen, std::nullopt));
            if (const auto failed = c->disciplinesError()) {
                auto* line = new QHBoxLayout;
                auto* message = libText(*failed, libSecondary());
                message->setObjectName(QStringLiteral("sufficiency-discipline-error"));
                line->addWidget(message, 1);
                auto* retry = new QMButton(
                    QStringLiteral("Retry"), [c] { c->launch(c->loadDisciplines()); }, QMButtonVariant::text);
                retry->setObjectName(QStringLiteral("sufficiency-discipline-retry"));
                line->addWidget(retry);
                list->addLayout(line);
            } else if (options.empty()) {
                auto* none = libText(QStringLiteral("No discipline matches that."), libSecondary());
                none->setObjectName(QStringLiteral("sufficiency-discipline-none"));
                none->setContentsMargins(px(Space::l), px(Space::s), px(Space::l), px(Space::s));
                list->addWidget(none);
            }
            for (const auto& option : options)
                list->addWidget(row(
                    option.name,
                    option.path != option.name ? std::optional<QString>(option.path) : std::nullopt,
                    QStringLiteral("sufficiency-discipline-") + option.id, chosen == option.id, option.id));
            list->addStretch(1);
        });
    }

private:
    QWidget* row(const QString& title, std::optional<QString> path, const QString& key, bool selected,
                 std::optional<QString> id)
    {
        QWidget* mark = selected ? QMListTile::icon(QMIconKind::check) : nullptr;
        SufficiencyListController* c = _c;
        OverlayResult<bool> done = _done;
        auto* tile = new QMListTile(nullptr, title, std::move(path), mark, [c, done, id] {
            c->setDiscipline(id);
            done.finish(true);
        });
        tile->setObjectName(key);
        tile->setProperty("selected", selected);
        return tile;
    }

    SufficiencyListController* _c;
    OverlayResult<bool> _done;
};

int slvWindowHeight()
{
    if (QWidget* active = QApplication::activeWindow()) return active->height();
    int best = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->height() > best) best = top->height();
    return best > 0 ? best : 720;
}

Job<> slvPickDiscipline(SufficiencyListController* c)
{
    c->disciplineQuery.set(QString());
    auto shown = showBottomSheet<bool>([c](OverlayResult<bool> done) -> QWidget* {
        auto* body = new QMSheetBody(new SlvDisciplineSheet(c, done), false);
        body->setFixedHeight(int(slvWindowHeight() * 0.75));
        QObject::connect(c, &Controller::closed, body, [done] { done.dismiss(); });
        return body;
    });
    co_await std::move(shown);
}

} // namespace

SufficiencyListView::SufficiencyListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<SufficiencyListController>(route))
{
    SufficiencyListController* c = _controller.get();
    auto* page = new ScreenPage(
        QStringLiteral("sufficiency"),
        {.title = QStringLiteral("Question sufficiency"),
         .refresh = [c] { c->reload(); },
         .retry = [c] { c->reload(); },
         .fold = manageFoldOf(route, Routes::adminSufficiency, QStringLiteral("sufficiency-fold-tabs"), this),
         .maxWidth = kScreenWideColumnWidth,
         .names = {.view = QStringLiteral("sufficiencyListView"), .retry = QStringLiteral("action")}},
        this);

    // The discipline and the filters stay above the list, also while it loads or has failed.
    auto* filtersBox = new QWidget;
    auto* column = new QVBoxLayout(filtersBox);
    column->setContentsMargins(0, px(Space::l), 0, 0);
    column->setSpacing(px(Space::m));

    auto* discipline =
        new QMListTile(QMListTile::icon(QMIconKind::hierarchy), c->disciplineLabel(), std::nullopt,
                       QMListTile::icon(QMIconKind::expandMore),
                       [c] { c->launch(slvPickDiscipline(c), QStringLiteral("picking a discipline")); });
    discipline->setObjectName(QStringLiteral("sufficiency-discipline"));
    discipline->setLook(QMListTile::Look::card);
    bindText(discipline->titleLabel(), [c] { return c->disciplineLabel(); });
    column->addWidget(discipline);

    auto* search = new QMTextField(QStringLiteral("Search courses"));
    search->lineEdit()->setObjectName(QStringLiteral("sufficiency-search"));
    search->setLeadingIcon(QMIconKind::search);
    search->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(search, &QMTextField::textChanged, search,
                     [c](const QString& text) { c->search(text); });
    auto* sort = new QMButton(sufficiencySortLabel(c->sort.peek()), {}, QMButtonVariant::secondary);
    sort->setObjectName(QStringLiteral("sufficiency-sort"));
    sort->setIconKind(QMIconKind::tune);
    sort->setToolTip(QStringLiteral("Order"));
    auto* menu = new QMenu(sort);
    menu->setObjectName(QStringLiteral("sufficiency-sort-menu"));
    auto* group = new QActionGroup(menu);
    for (SufficiencySort order : kSufficiencySorts) {
        QAction* action = menu->addAction(sufficiencySortLabel(order));
        action->setObjectName(sufficiencySortWire(order));
        action->setCheckable(true);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, sort, [c, order] { c->setSort(order); });
    }
    sort->setOnPressed([sort, menu] { menu->popup(sort->mapToGlobal(QPoint(0, sort->height()))); });
    autorun(sort, [c, sort, menu] {
        const SufficiencySort chosen = c->sort();
        sort->setLabel(sufficiencySortLabel(chosen));
        for (QAction* action : menu->actions())
            action->setChecked(action->objectName() == sufficiencySortWire(chosen));
    });
    auto* filters = new QHBoxLayout;
    filters->setSpacing(px(Space::s));
    filters->addWidget(search, 1);
    filters->addWidget(sort, 0, Qt::AlignVCenter);
    column->addLayout(filters);

    page->setHeader(filtersBox);

    auto* count = libText(QString(), slvMuted());
    count->setObjectName(QStringLiteral("sufficiency-count"));
    bindText(count, [c] { return c->countLine(); });
    page->addHeader(count);
    // A failed further read or reload, while the courses read before stay.
    auto* lineError = libText(QString(), [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.error);
    });
    lineError->setObjectName(QStringLiteral("sufficiency-line-error"));
    bindText(lineError, [c] { return c->error().value_or(QString()); });
    bindVisible(lineError, [c] { return c->error().has_value(); });
    page->addHeader(lineError);
    auto* legend = new SufficiencyScoreLegend;
    bindVisible(legend, [c] { return !c->items().empty(); });
    page->addHeader(legend);
    page->setEmpty(QMIconKind::insights, QString());
    page->bindEmptyText([c] {
        if (!c->query().trimmed().isEmpty()) return QStringLiteral("No course matches that.");
        if (!c->disciplineId())
            return QStringLiteral("No course has been worked out yet. The count runs every hour.");
        return QStringLiteral("No course under this discipline has been worked out yet.");
    });

    auto* results = new QWidget;
    auto* list = new QVBoxLayout(results);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(Space::s));
    autorun(results, [c, list] {
        libClear(list);
        for (const auto& course : c->items())
            list->addWidget(slvCourseRow(c, course));
        ScreenPane::layOutNow(list->parentWidget());
    });
    page->column()->addWidget(results);
    // While a read or a typed search is pending, the next page would belong to the list it replaces.
    page->bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                   [c] { c->launch(c->loadMore()); }, [c] { return !c->busy(); });
    page->bindMoreLabel([c]() -> QString {
        return QStringLiteral("Show more (") + SufficiencyText::count(qint64(c->items().size())) +
               QStringLiteral(" of ") + SufficiencyText::count(c->total()) + QStringLiteral(")");
    });
    page->bindState([c] {
        const bool none = c->items().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (c->error() && none) return ScreenState::failed(*c->error());
        if (none) return ScreenState::empty();
        return ScreenState::content();
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
