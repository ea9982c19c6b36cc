#include "app/features/question_sufficiency/views/sufficiency_list_view.h"

#include "app/core/navigation/manage_sections.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/page_frame.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"
#include "app/features/question_sufficiency/sufficiency_text.h"
#include "app/features/question_sufficiency/widgets/sufficiency_widgets.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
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

constexpr int kSlvMaxWidth = 880;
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
    line->addWidget(new QMScoreRing(int(course.score.value_or(0)), 48), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::s));
    auto* heading = new QHBoxLayout;
    heading->setSpacing(px(Space::s));
    const QString code = course.code.value_or(QString()).trimmed();
    const QString title = course.title.value_or(QString()).trimmed();
    auto* codeLabel =
        new QMLabel(code.isEmpty() ? title : code, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    codeLabel->setTextFormat(Qt::PlainText);
    heading->addWidget(codeLabel);
    if (!code.isEmpty() && !title.isEmpty() && title != code) {
        auto* titleLabel = new QMLabel(title, [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t));
        });
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setMinimumWidth(0);
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        heading->addWidget(titleLabel, 1);
    } else {
        heading->addStretch(1);
    }
    const qint64 q = course.quantityPct.value_or(0);
    const qint64 d = course.difficultyPct.value_or(0);
    const qint64 v = course.vettedPct.value_or(0);
    heading->addWidget(
        new SufficiencyPill(SufficiencyText::readiness(course.ready, course.weakest),
                            SufficiencyText::weakestTone(q, d, v, course.ready, course.weakest)));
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
    setObjectName(QStringLiteral("sufficiencyListView"));
    SufficiencyListController* c = _controller.get();
    QMAppBarOptions options;
    addPageRefresh(this, options, [c] { c->reload(); });
    QString title = QStringLiteral("Question sufficiency");
    if (const std::optional<ScreenFold> fold =
            manageFoldOf(route, Routes::adminSufficiency, QStringLiteral("sufficiency-fold-tabs"), this)) {
        options.bottom = fold->tabs;
        if (!fold->title.isEmpty()) title = fold->title;
    }
    auto* appBar = new QMAppBar(title, options, this);

    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::l));
    auto* content = new QWidget;
    content->setMaximumWidth(kSlvMaxWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::m));
    pageRow->addWidget(content, 1);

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

    auto* results = new QWidget;
    auto* list = new QVBoxLayout(results);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(Space::s));
    autorun(results, [c, list] {
        libClear(list);
        const auto& items = c->items();
        const auto& failed = c->error();
        if (c->loading() && items.empty()) {
            list->addSpacing(px(Space::xl));
            list->addWidget(new QMSpinner(28), 0, Qt::AlignHCenter);
            return;
        }
        if (failed && items.empty()) {
            auto* state = new QMEmptyState(*failed, QMIconKind::errorOutline,
                                           QStringLiteral("Retry"), [c] { c->reload(); });
            state->setObjectName(QStringLiteral("sufficiency-error"));
            list->addWidget(state);
            return;
        }
        auto* count = libText(c->countLine(), slvMuted());
        count->setObjectName(QStringLiteral("sufficiency-count"));
        list->addWidget(count);
        if (failed) {
            auto* line = libText(*failed, [](const AppTheme& t) {
                return t.textTheme.bodySmall.withColor(t.colorScheme.error);
            });
            line->setObjectName(QStringLiteral("sufficiency-line-error"));
            list->addWidget(line);
        }
        if (items.empty()) {
            QString message;
            if (!c->query().trimmed().isEmpty())
                message = QStringLiteral("No course matches that.");
            else if (!c->disciplineId())
                message = QStringLiteral("No course has been worked out yet. The count runs every hour.");
            else
                message = QStringLiteral("No course under this discipline has been worked out yet.");
            auto* empty = new QMEmptyState(message, QMIconKind::insights);
            empty->setObjectName(QStringLiteral("sufficiency-empty"));
            list->addWidget(empty);
        }
        for (const auto& course : items)
            list->addWidget(slvCourseRow(c, course));
        if (c->hasMore()) {
            if (c->loadingMore()) {
                auto* spinner = new QMSpinner(22);
                spinner->setObjectName(QStringLiteral("sufficiency-more-spinner"));
                list->addWidget(spinner, 0, Qt::AlignHCenter);
            } else {
                auto* more = new QMButton(
                    QStringLiteral("Show more (") + SufficiencyText::count(qint64(items.size())) +
                                   QStringLiteral(" of ") + SufficiencyText::count(c->total()) +
                                                  QStringLiteral(")"), [c] { c->launch(c->loadMore()); },
                                                                 QMButtonVariant::secondary);
                more->setObjectName(QStringLiteral("sufficiency-more"));
                more->setEnabled(!c->busy());
                auto* row = new QHBoxLayout;
                row->addStretch(1);
                row->addWidget(more);
                row->addStretch(1);
                list->addLayout(row);
            }
        }
    });
    column->addWidget(results);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);

    using namespace layout;
    Column{appBar, Grow{scroll, 1}}.spacing(Space::none).attachTo(this);
}

} // namespace qm
