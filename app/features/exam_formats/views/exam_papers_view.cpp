#include "app/features/exam_formats/views/exam_papers_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/page_frame.h"
#include "app/core/screen/retry_state.h"
#include "app/features/exam_formats/controllers/exam_papers_controller.h"
#include "app/features/exam_formats/widgets/exam_format_fields.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

namespace qm {

namespace {

enum class EpvPage { spinner = 0, error = 1, empty = 2, list = 3 };

constexpr int kEpvMaxWidth = 880;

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
                                            QStringLiteral(" papers)"), QMIconKind::book,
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
    setObjectName(QStringLiteral("examPapersView"));
    ExamPapersController* c = _controller.get();
    QMAppBarOptions options;
    addPageRefresh(this, options, [c] { c->reload(); });
    auto* appBar = new QMAppBar(c->title(), options, this);

    auto* body = new QStackedWidget(this);
    body->addWidget(pageSpinner(28));
    body->addWidget(retryState(
        QStringLiteral("exam-papers-error"), [c] { return c->error().value_or(QString()); },
                       [c] { c->reload(); }));
    auto* none = new QMEmptyState(
        QStringLiteral("No exam formats for this subject yet. When one is published, you can "
                                                 "practise with papers shaped like the real exam here."),
                       QMIconKind::article);
    none->setObjectName(QStringLiteral("exam-papers-empty"));
    body->addWidget(none);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("exam-papers-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::l));
    auto* content = new QWidget;
    content->setMaximumWidth(kEpvMaxWidth);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(Space::m));
    pageRow->addWidget(content, 1);
    scroll->setWidget(page);
    body->addWidget(scroll);
    autorun(content, [c, list] {
        libClear(list);
        for (const auto& format : c->formats())
            list->addWidget(epvFormatCard(c, format));
        list->addStretch(1);
    });
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(EpvPage::spinner);
        if (c->error()) return int(EpvPage::error);
        if (c->formats().empty()) return int(EpvPage::empty);
        return int(EpvPage::list);
    });

    using namespace layout;
    Column{appBar, Grow{body, 1}}.spacing(Space::none).attachTo(this);
}

} // namespace qm
