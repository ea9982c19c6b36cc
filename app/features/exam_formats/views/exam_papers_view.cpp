#include "app/features/exam_formats/views/exam_papers_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/exam_formats/controllers/exam_papers_controller.h"
#include "app/features/exam_formats/widgets/exam_format_fields.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace qm {

namespace {

QWidget* epvPaperRow(ExamPapersController* c, const qm::api::ExamFormatDto& format, int i,
                     const qm::api::ExamPaperSpec& paper)
{
    const QString formatId = format.id.value_or(QString());
    const QString key = QStringLiteral("format-") + formatId + QStringLiteral("-paper-") + QString::number(i);
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, px(Space::s), 0, px(Space::s));
    line->setSpacing(px(Space::m));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::xxs));
    column->addWidget(
        libText(QStringLiteral("Paper ") + QString::number(i + 1) +
                               QStringLiteral(": ") + paper.name.value_or(QString()), libTitle()));
    QString count = ExamPapersController::questionCount(paper);
    if (paper.durationMinutes)
        count += QStringLiteral(" · ") + QString::number(*paper.durationMinutes) + QStringLiteral(" min");
    auto* countLabel = libText(count, libSecondary());
    countLabel->setObjectName(key + QStringLiteral("-count"));
    column->addWidget(countLabel);
    QStringList names;
    for (const auto& section : paper.sections.value_or(std::vector<qm::api::ExamSectionSpec>{}))
        if (section.name && !section.name->isEmpty()) names << *section.name;
    if (!names.isEmpty()) {
        auto* sections = libText(names.join(QStringLiteral(", ")), libSmall());
        sections->setMaximumHeight(sections->fontMetrics().lineSpacing() * 2 + 4);
        column->addWidget(sections);
    }
    auto* shortLine = libText(
        QStringLiteral("Some sections will be short: there aren't enough questions here yet."),
                       [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness)); });
    shortLine->setObjectName(key + QStringLiteral("-short"));
    bindVisible(shortLine, [c, format, i] { return c->fillable(format, i) == std::optional<bool>(false); });
    column->addWidget(shortLine);
    line->addLayout(column, 1);
    auto* practise =
        new QMButton(QStringLiteral("Practise"), [c, format, i] { c->launch(c->generate(format, i)); });
    practise->setObjectName(key + QStringLiteral("-practise"));
    const QString mine = ExamPapersController::generatingKey(formatId, i);
    bindEnabled(practise, [c] { return !c->generating().has_value(); });
    bindProperty(practise, &QMButton::setBusy,
                 [c, mine] { return c->generating() == std::optional<QString>(mine); });
    line->addWidget(practise, 0, Qt::AlignVCenter);
    return row;
}

QWidget* epvFormatCard(ExamPapersController* c, const qm::api::ExamFormatDto& format)
{
    const QString formatId = format.id.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    QString title = QStringLiteral("Exam");
    if (format.programmeTitle && !format.programmeTitle->isEmpty())
        title = *format.programmeTitle;
    else if (format.name && !format.name->isEmpty())
        title = *format.name;
    column->addWidget(libText(title, [](const AppTheme& t) { return t.textTheme.titleMedium; }));
    if (format.edition && !format.edition->isEmpty())
        column->addWidget(libText(*format.edition, libSmallSecondary()));
    const auto papers = format.spec ? format.spec->papers.value_or(std::vector<qm::api::ExamPaperSpec>{})
                                    : std::vector<qm::api::ExamPaperSpec>{};
    for (int i = 0; i < int(papers.size()); ++i)
        column->addWidget(epvPaperRow(c, format, i, papers[std::size_t(i)]));
    if (papers.size() > 1) {
        auto* mock = libDoor(QStringLiteral("Full mock (all ") + QString::number(papers.size()) +
                                            QStringLiteral(" papers)"), QMIconKind::localLibrary,
                                                           [c, format] { c->launch(c->generate(format)); });
        mock->setObjectName(QStringLiteral("format-") + formatId + QStringLiteral("-mock"));
        const QString mine = ExamPapersController::generatingKey(formatId, std::nullopt);
        bindEnabled(mock, [c] { return !c->generating().has_value(); });
        bindProperty(mock, &QMButton::setBusy,
                     [c, mine] { return c->generating() == std::optional<QString>(mine); });
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(mock);
        column->addLayout(row);
    }
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("format-") + formatId);
    return card;
}

} // namespace

ExamPapersView::ExamPapersView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ExamPapersController>(route))
{
    ExamPapersController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("exam-papers"),
                                {.title = c->title(),
                                 .refresh = [c] { c->reload(); },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.view = QStringLiteral("examPapersView"),
                                           .retry = QStringLiteral("action")}},
                                this);
    page->setEmpty(QMIconKind::assignment,
                   QStringLiteral("No exam formats for this subject yet. When one is published, you can "
                                  "practise with papers shaped like the real exam here."));

    auto* cards = new QWidget;
    auto* list = new QVBoxLayout(cards);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(Space::m));
    autorun(cards, [c, list] {
        libClear(list);
        for (const auto& format : c->formats())
            list->addWidget(epvFormatCard(c, format));
        ScreenPane::layOutNow(list->parentWidget());
    });
    page->column()->addWidget(cards);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        if (c->formats().empty()) return ScreenState::empty();
        return ScreenState::content();
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
