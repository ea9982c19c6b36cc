#include "app/features/question_bank/views/question_coverage_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/question_bank/controllers/question_coverage_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* band(const QString& name, qint64 count, qint64 floor)
{
    const bool below = count < floor;
    return pageText(
        name + QLatin1Char(' ') + QString::number(count) + QLatin1Char('/') + QString::number(floor),
        [below](const AppTheme& t) {
            auto style =
                t.textTheme.bodySmall.withColor(below ? questionAmber(t) : QMTagColorsOf::secondaryText(t));
            if (below) style.weight = 600;
            return style;
        });
}

QWidget* coverageCard(const CoverageRow& row, const BandCounts& floor)
{
    auto* bands = new QWidget;
    auto* bh = new QHBoxLayout(bands);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(px(Space::l));
    bh->addWidget(band(QStringLiteral("Easy"), row.byBand.easy, floor.easy));
    bh->addWidget(band(QStringLiteral("Medium"), row.byBand.medium, floor.medium));
    bh->addWidget(band(QStringLiteral("Hard"), row.byBand.hard, floor.hard));
    bh->addStretch(1);
    QWidget* mark = nullptr;
    if (row.atFloor) {
        auto* check = new QMIconView(QMIconKind::checkCircle, 22, QMIconView::ThemeColor(questionGreen));
        check->setAccessibleName(QStringLiteral("At floor"));
        mark = check;
    } else {
        mark = pageText(QString::number(row.shortfall) + QStringLiteral(" short"), [](const AppTheme& t) {
                            auto style = t.textTheme.bodyMedium.withColor(questionAmber(t));
                            style.weight = 600;
                            return style;
                        });
    }
    auto* left = new QWidget;
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(px(Space::xs));
    lv->addWidget(pageText(row.label(), pageBodyStyle()));
    lv->addWidget(bands);
    auto* body = new QWidget;
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left, 1);
    h->addWidget(mark, 0, Qt::AlignVCenter);
    return pageCard({body}, QStringLiteral("coverage-row-%1").arg(row.order));
}

} // namespace

QuestionCoverageView::QuestionCoverageView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<QuestionCoverageController>(route))
{
    setObjectName(QStringLiteral("question-coverage-screen"));
    QuestionCoverageController* c = _controller.get();
    std::weak_ptr<QuestionCoverageController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("coverage"),
                                {.title = QStringLiteral("Coverage"),
                                 .refresh = [weak] {
                                     if (auto held = weak.lock()) held->launch(held->load());
                                 },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.list = QStringLiteral("coverage-content"), .refresh = QStringLiteral("coverage-refresh")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    auto* unavailable = pageText(QStringLiteral("Coverage is not available for this course."),
                                                pageHintStyle(), QStringLiteral("coverage-unavailable"));
    unavailable->setAlignment(Qt::AlignHCenter);
    bindVisible(unavailable, [c] { return c->unavailable(); });
    page->column()->addWidget(unavailable);

    auto* summary = new QWidget;
    auto* sv = new QVBoxLayout(summary);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->setSpacing(px(Space::xs));
    auto* title = pageText(
        QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; },
        QStringLiteral("coverage-title"));
    bindText(title, [c]() -> QString { return c->courseTitle(); });
    auto* line = pageText(QString(), pageBodyStyle(), QStringLiteral("coverage-summary"));
    bindText(line, [c]() -> QString { return c->summaryLine(); });
    auto* floor = pageText(QString(), pageHintStyle(), QStringLiteral("coverage-floor"));
    bindText(floor, [c]() -> QString { return c->floorLine(); });
    auto* reserve = pageText(QString(), pageHintStyle(), QStringLiteral("coverage-reserve"));
    bindText(reserve, [c]() -> QString { return c->reserveLine().value_or(QString()); });
    bindVisible(reserve, [c] { return c->reserveLine().has_value(); });
    auto* chips = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("coverage-filter"));
    chips->setOptions({{QStringLiteral("short"), QStringLiteral("Short only")}});
    bindProperty(chips, &QMChipSet::setSelected, [c]() -> QStringList {
        return c->shortOnly() ? QStringList{QStringLiteral("short")} : QStringList{};
    });
    chips->onChanged = [weak](const QStringList& values) {
        auto held = weak.lock();
        if (held && values.contains(QStringLiteral("short")) != held->shortOnly.peek())
            held->toggleShortOnly();
    };
    for (QWidget* part : std::initializer_list<QWidget*>{title, line, floor, reserve, chips})
        sv->addWidget(part);
    bindVisible(summary, [c] { return !c->unavailable(); });
    page->column()->addWidget(summary);

    auto* empty = pageText(QString(), pageHintStyle(), QStringLiteral("coverage-empty"));
    empty->setAlignment(Qt::AlignHCenter);
    bindText(empty, [c]() -> QString {
        return c->rows().empty() ? QStringLiteral("No knowledge points captured for this course yet.")
                                 : QStringLiteral("Every point is at its floor.");
    });
    bindVisible(empty, [c] { return !c->unavailable() && c->visible().empty(); });
    page->column()->addWidget(empty);

    auto* list = new QWidget;
    auto* lv = new QVBoxLayout(list);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(px(Space::s));
    autorun(list, [c, lv] {
        const auto rows = c->visible();
        const BandCounts floor = c->targets() ? c->targets()->pointFloor : BandCounts{};
        while (QLayoutItem* item = lv->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        for (const CoverageRow& row : rows)
            lv->addWidget(coverageCard(row, floor));
    });
    page->column()->addWidget(list);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
