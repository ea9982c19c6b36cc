#include "app/features/exam_formats/views/exam_format_editor_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/exam_formats/controllers/exam_format_editor_controller.h"
#include "app/features/exam_formats/widgets/exam_format_fields.h"
#include "app/features/exam_formats/widgets/section_editor_sheet.h"
#include "platform/state/binding.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kEfvMinutesWidth = 110;
constexpr Space kEfvGap = Space::m;

using Efc = ExamFormatEditorController;

QString efvSectionTitle(int j, const DraftSection& section)
{
    return QStringLiteral("Section ") + QString::number(j + 1) +
                          QStringLiteral(" · ") + (section.name.trimmed().isEmpty()
                                                   ? QStringLiteral("Untitled")
                                                   : section.name);
}

Job<> efvEditSection(Efc* c, int paper, std::optional<int> index, DraftSection section)
{
    TopicModulesLoader modules = [c] { return c->modules(); };
    TopicSubtopicsLoader subtopics = [c](QString moduleId) { return c->subtopics(std::move(moduleId)); };
    auto shown = showSectionEditor(std::move(section), modules, subtopics, c);
    const std::optional<DraftSection> edited = co_await std::move(shown);
    if (edited) c->putSection(paper, *edited, index);
}

QCoro::Task<IdPickerPage> efvCopySearch(QCoro::Task<qm::api::ExamCopyTargetPage> read)
{
    const qm::api::ExamCopyTargetPage page = co_await std::move(read);
    IdPickerPage rows;
    for (const auto& target : page.items.value_or(std::vector<qm::api::ExamCopyTargetDto>{})) {
        if (!target.programmeId) continue;
        rows.items.push_back(
            IdPickerItem{*target.programmeId, target.label.value_or(QStringLiteral("Exam")), target.title});
    }
    rows.total = page.totalElements.value_or(qint64(rows.items.size()));
    co_return rows;
}

QCoro::Task<qm::api::ExamCopyTargetPage> efvNoTargets() { co_return qm::api::ExamCopyTargetPage{}; }

Job<> efvCopy(Efc* c)
{
    IdSearchRequest request;
    request.title = QStringLiteral("Copy to which exam?");
    request.searchHint = QStringLiteral("Code or title, e.g. \"NECO 2026\"");
    request.emptyText = QStringLiteral("No other exam examines this subject yet.");
    request.noMatchText = [](const QString& q) -> QString {
        return QStringLiteral("No other exam of this subject matches \"") + q + QStringLiteral("\".");
    };
    QPointer<Efc> guard(c);
    request.search = [guard](QString q) {
        if (!guard) return efvCopySearch(efvNoTargets());
        return efvCopySearch(guard->searchCopyTargets(std::move(q)));
    };
    auto shown = showIdSearchSheet(std::move(request));
    const std::optional<IdPickerItem> picked = co_await std::move(shown);
    if (!picked || picked->id.isEmpty()) co_return;
    auto copied = c->copyTo(CopyTarget{picked->id, picked->detail.value_or(picked->label)});
    co_await std::move(copied);
}

Job<> efvDiscard(Efc* c)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Discard this draft?");
    request.text =
        QStringLiteral("Its changes are lost. The published version, if there is one, stays as it is.");
    request.cancelLabel = QStringLiteral("Keep");
    request.confirmLabel = QStringLiteral("Discard");
    request.destructive = true;
    request.confirmIcon = QMIconKind::deleteOutline;
    auto asked = showConfirmDialog(request);
    const std::optional<bool> sure = co_await std::move(asked);
    if (!sure || !*sure) co_return;
    auto gone = c->discardDraft();
    co_await std::move(gone);
}

QWidget* efvSupply(Efc* c, int i, int j, bool passages)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("section-%1-%2-supply").arg(i).arg(j));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, px(Space::xxs), 0, 0);
    row->setSpacing(px(Space::xs));
    auto* icon = new QMIconView(QMIconKind::checkCircle, 14, kExamFitGreen);
    auto* text = libText(QString(), libSmallSecondary());
    text->setObjectName(QStringLiteral("section-%1-%2-supply-text").arg(i).arg(j));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    autorun(box, [c, i, j, passages, box, icon, text] {
        const bool dirty = c->dirty();
        const std::optional<qm::api::SectionFeasibilityDto> supply = c->feasibilityOf(i, j);
        box->setVisible(!dirty && supply.has_value());
        if (!supply) return;
        const bool fits = ExamFormatEditorView::supplyFits(*supply);
        icon->setKind(fits ? QMIconKind::checkCircle : QMIconKind::warning);
        icon->setColor(fits ? kExamFitGreen : kExamShortAmber);
        text->setStyleOf(fits ? libSmallSecondary() : StyleOf([](const AppTheme& t) {
            return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness));
        }));
        text->setText(ExamFormatEditorView::supplyText(*supply, passages));
    });
    return box;
}

// A section's row: tapped as a whole (click, Return, Enter or Space) when it has an action.
class EfvSectionRow : public QMPressable
{
public:
    EfvSectionRow(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        if (_onTap) {
            setFocusPolicy(Qt::StrongFocus);
            setCursor(Qt::PointingHandCursor);
        }
        setAttribute(Qt::WA_Hover, bool(_onTap));
    }

protected:
    void activate() override
    {
        if (_onTap) _onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!_onTap) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        if (underMouse()) {
            QColor hover = theme.colorScheme.onSurface;
            hover.setAlphaF(0.04);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        if (keyboardFocus()) {
            painter.setPen(QPen(theme.colorScheme.primary, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        }
    }

private:
    std::function<void()> _onTap;
};

QWidget* efvSectionRow(Efc* c, int i, int j, const DraftSection& section, bool editable)
{
    const QString key = QStringLiteral("section-%1-%2").arg(i).arg(j);
    std::function<void()> onTap;
    if (editable) {
        const DraftSection copy = section;
        onTap = [c, i, j, copy] {
            c->launch(efvEditSection(c, i, j, copy), QStringLiteral("editing a section"));
        };
    }
    auto* row = new EfvSectionRow(std::move(onTap));
    row->setObjectName(key);
    row->setAccessibleName(efvSectionTitle(j, section));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(px(Space::s), px(Space::s), px(Space::xs), px(Space::s));
    line->setSpacing(px(Space::s));
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::xxs));
    column->addWidget(libText(efvSectionTitle(j, section), libTitle()));
    column->addWidget(libText(section.summary(), libSmallSecondary()));
    column->addWidget(efvSupply(c, i, j, section.isPassages()));
    line->addLayout(column, 1);
    if (editable) {
        line->addWidget(libMenuButton(
            QMIconKind::moreVert,
            QStringLiteral("Section ") + QString::number(j + 1),
                key +
                    QStringLiteral("-menu"),
                        {{QStringLiteral("Move up"),
                                         QStringLiteral("up"), [c, i, j] { c->moveSection(i, j, -1); }},
                          {QStringLiteral("Move down"),
                                          QStringLiteral("down"), [c, i, j] { c->moveSection(i, j, 1); }},
                           {QStringLiteral("Remove"), QStringLiteral("remove"),
                                                                     [c, i, j] { c->removeSection(i, j); }}}),
                         0,
                         Qt::AlignVCenter);
    }
    return row;
}

QWidget* efvPaperCard(Efc* c, int i, const DraftPaper& paper, bool editable)
{
    const QString key = QStringLiteral("paper-") + QString::number(i);
    const QString number = QString::number(i + 1);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    if (editable) {
        auto* name = new QMTextField(QStringLiteral("Paper ") + number, QStringLiteral("e.g. Objective"));
        name->lineEdit()->setObjectName(key + QStringLiteral("-name"));
        name->setText(paper.name);
        QObject::connect(name, &QMTextField::textChanged, name,
                         [c, i](const QString& text) { c->updatePaper(i, text); });
        auto* minutes = examNumberField(
            QStringLiteral("Minutes"), key + QStringLiteral("-minutes"), paper.durationMinutes);
        minutes->setFixedWidth(kEfvMinutesWidth);
        QObject::connect(minutes, &QMTextField::textChanged, minutes, [c, i](const QString& text) {
            const std::optional<qint64> value = examNumberOf(text);
            if (value)
                c->updatePaper(i, std::nullopt, value);
            else
                c->updatePaper(i, std::nullopt, std::nullopt, std::nullopt, true);
        });
        auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove paper ") + number);
        remove->setObjectName(key + QStringLiteral("-remove"));
        QObject::connect(remove, &QAbstractButton::clicked, remove, [c, i] { c->removePaper(i); });
        auto* top = new QHBoxLayout;
        top->setSpacing(px(Space::s));
        top->addWidget(name, 1);
        top->addWidget(minutes);
        top->addWidget(remove);
        column->addLayout(top);
        QMTextArea* instructions =
            textAreaFor(key + QStringLiteral("-instructions"), QStringLiteral("Instructions (optional)"),
                        paper.instructions, 2);
        QObject::connect(instructions, &QMTextArea::textChanged, instructions, [c, i](const QString& text) {
            c->updatePaper(i, std::nullopt, std::nullopt, text);
        });
        column->addWidget(instructions);
    } else {
        auto* title =
            libText(QStringLiteral("Paper ") + number + QStringLiteral(": ") + paper.name, libTitle());
        title->setObjectName(key + QStringLiteral("-title"));
        column->addWidget(title);
        auto* duration =
            libText(paper.durationMinutes ? ExamFormatEditorView::minutesText(*paper.durationMinutes)
                                          : QStringLiteral("No time set"), libSmallSecondary());
        duration->setObjectName(key + QStringLiteral("-duration"));
        column->addWidget(duration);
        if (!paper.instructions.isEmpty()) column->addWidget(libText(paper.instructions, libSmall()));
    }
    if (paper.sections.empty())
        column->addWidget(libText(QStringLiteral("No sections yet."), libSmallSecondary()));
    for (int j = 0; j < int(paper.sections.size()); ++j)
        column->addWidget(efvSectionRow(c, i, j, paper.sections[std::size_t(j)], editable));
    if (editable) {
        auto* add = libDoor(QStringLiteral("Add section"), QMIconKind::add, [c, i] {
            c->launch(efvEditSection(c, i, std::nullopt, DraftSection{}), QStringLiteral("adding a section"));
        });
        add->setObjectName(key + QStringLiteral("-add-section"));
        auto* row = new QHBoxLayout;
        row->addWidget(add);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* card = new QMCard(inner, 16);
    card->setObjectName(key);
    return card;
}

QWidget* efvHeader(Efc* c, const qm::api::ExamFormatDto& format)
{
    const bool draft = format.status == Efc::kDraft;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    const QString name = format.name && !format.name->isEmpty() ? *format.name : c->title();
    auto* title = libText(name, [](const AppTheme& t) { return t.textTheme.titleMedium; });
    title->setObjectName(QStringLiteral("exam-format-name"));
    column->addWidget(title);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(px(Space::xs));
    chipRow->addWidget(new QMIconView(draft ? QMIconKind::edit : QMIconKind::verified, 16,
                                      [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    const QString version = format.version ? QString::number(*format.version) : QString();
    auto* chip = new QMStatusChip(
        (draft ? QStringLiteral("Draft · version ") : QStringLiteral("Published · version ")) + version,
         draft ? QMStatusTone::info : QMStatusTone::positive, true);
    chip->setObjectName(QStringLiteral("exam-format-status"));
    chipRow->addWidget(chip);
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    column->addWidget(libText(
        draft
        ? QStringLiteral("A draft is only for you and other editors. Publish it to let papers be generated from it.")
        : QStringLiteral("A published format never changes, so every paper made from it stays what it was. "
                               "\"Change\" starts the next version as a draft."),
                         libSmallSecondary()));
    if (!draft && c->canEdit()) {
        auto* change = new QMButton(
            QStringLiteral("Change"), [c] { c->launch(c->startNewVersion()); }, QMButtonVariant::secondary);
        change->setObjectName(QStringLiteral("exam-format-change"));
        bindEnabled(change, [c] { return !c->busy(); });
        auto* row = new QHBoxLayout;
        row->addWidget(change);
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("exam-format-header"));
    return card;
}

QString efvContentKey(Efc* c)
{
    const auto& shown = c->current();
    const int revision = c->structure();
    if (!shown) return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(revision)
                              .arg(shown->id.value_or(QString()), shown->status.value_or(QString()))
                              .arg(shown->version.value_or(0))
                              .arg(shown->canEdit.value_or(false))
                              .arg(shown->name.value_or(QString()));
}

} // namespace

QString ExamFormatEditorView::minutesText(qint64 minutes)
{
    const qint64 h = minutes / 60;
    const qint64 m = minutes % 60;
    if (h == 0) return QString::number(minutes) + QStringLiteral(" minutes");
    if (m == 0) return QString::number(h) + QStringLiteral(" h");
    return QString::number(h) + QStringLiteral(" h ") + QString::number(m) + QStringLiteral(" min");
}

bool ExamFormatEditorView::supplyFits(const qm::api::SectionFeasibilityDto& section)
{
    if (section.available.value_or(0) < section.requested.value_or(0)) return false;
    for (const auto& source : section.sources.value_or(std::vector<qm::api::SourceFeasibilityDto>{}))
        if (source.requested && source.available.value_or(0) < *source.requested) return false;
    return true;
}

QString ExamFormatEditorView::supplyText(const qm::api::SectionFeasibilityDto& section, bool passages)
{
    const qint64 requested = section.requested.value_or(0);
    const qint64 available = section.available.value_or(0);
    QStringList shortSources;
    for (const auto& source : section.sources.value_or(std::vector<qm::api::SourceFeasibilityDto>{}))
        if (source.requested && source.available.value_or(0) < *source.requested)
            shortSources << source.title.value_or(
                QStringLiteral("a topic")) +
                QStringLiteral(" has ") + QString::number(source.available.value_or(0)) +
                               QStringLiteral(" of ") + QString::number(*source.requested);
    const bool one = available == 1;
    const QString noun = passages ? (one ? QStringLiteral("passage") : QStringLiteral("passages"))
                                  : (one ? QStringLiteral("question") : QStringLiteral("questions"));
    if (available >= requested && shortSources.isEmpty())
        return QStringLiteral("Library has ") + QString::number(available) +
                              QStringLiteral(" ") + noun + QStringLiteral(" that fit");
    if (!shortSources.isEmpty()) return QStringLiteral("Short: ") + shortSources.join(QStringLiteral(", "));
    return QStringLiteral("Short: needs ") + QString::number(requested) +
                          QStringLiteral(", library has ") + QString::number(available);
}

ExamFormatEditorView::ExamFormatEditorView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ExamFormatEditorController>(route))
{
    Efc* c = _controller.get();

    // The "More" menu, made again for each version shown.
    auto* more = new QWidget;
    auto* moreRow = new QHBoxLayout(more);
    moreRow->setContentsMargins(0, 0, 0, 0);
    autorun(more, [c, more, moreRow] {
        libClear(moreRow);
        const bool shown = c->hasFormat() && !c->loading();
        const bool canEdit = c->canEdit();
        const bool draft = c->isDraft();
        more->setVisible(shown && canEdit);
        if (!shown || !canEdit) return;
        std::vector<LibMenuEntry> entries{
            {QStringLiteral("Copy to another exam"), QStringLiteral("copy"), [c] {
                 c->launch(efvCopy(c), QStringLiteral("copying a format"));
             }}};
        if (draft)
            entries.push_back({QStringLiteral("Discard draft"), QStringLiteral("discard"),
                               [c] { c->launch(efvDiscard(c), QStringLiteral("discarding a draft")); }, true,
                               true});
        moreRow->addWidget(
            libMenuButton(QMIconKind::moreVert, QStringLiteral("More"), QStringLiteral("exam-format-more"),
                                                                                       std::move(entries)));
    });
    auto* page = new ScreenPage(QStringLiteral("exam-format"),
                                {.title = QStringLiteral("Exam format"),
                                 .actions = {more},
                                 .refresh =
                                     [c] {
                                         if (!c->busy.peek() && !c->dirty.peek()) c->reload();
                                     },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = kEfvGap,
                                 .names = {.view = QStringLiteral("examFormatEditorView"),
                                           .loading = QStringLiteral("exam-format-spinner")}},
                                this);
    page->setEmpty(QMIconKind::article,
                   c->title() + QStringLiteral(" has no format yet. Capture its papers, sections and timing once, "
                                               "and anyone can practise with papers shaped like the real exam."),
                   QStringLiteral("Create format"), [c] { c->launch(c->createFormat()); });
    if (QMButton* create = page->emptyState()->actionButton()) {
        create->setObjectName(QStringLiteral("exam-format-create"));
        bindEnabled(create, [c] { return !c->busy(); });
    }

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(kEfvGap));
    page->column()->addWidget(content);

    auto lastKey = std::make_shared<QString>();
    autorun(content, [c, list, lastKey, content] {
        const QString key = efvContentKey(c);
        if (key == *lastKey) return;
        *lastKey = key;
        libClear(list);
        const auto shown = c->current.peek();
        if (!shown) return;
        const bool editable = c->editable();
        list->addWidget(efvHeader(c, *shown));
        const std::vector<DraftPaper>& papers = c->papers.peek();
        for (int i = 0; i < int(papers.size()); ++i)
            list->addWidget(efvPaperCard(c, i, papers[std::size_t(i)], editable));
        if (editable) {
            auto* add = new QMButton(
                QStringLiteral("Add paper"), [c] { c->addPaper(); }, QMButtonVariant::secondary);
            add->setIconKind(QMIconKind::add);
            add->setObjectName(QStringLiteral("exam-format-add-paper"));
            auto* row = new QHBoxLayout;
            row->addWidget(add);
            row->addStretch(1);
            list->addLayout(row);
        }
        ScreenPane::layOutNow(content);
    });

    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && !c->hasFormat()) return ScreenState::failed(*c->error());
        if (!c->hasFormat()) return ScreenState::empty();
        return ScreenState::content();
    });

    auto* save = new QMButton(
        QStringLiteral("Save"), [c] { c->launch(c->save()); }, QMButtonVariant::secondary);
    save->setObjectName(QStringLiteral("exam-format-save"));
    save->setFullWidth(true);
    bindProperty(save, &QMButton::setLabel,
                 [c]() -> QString { return c->dirty() ? QStringLiteral("Save") : QStringLiteral("Saved"); });
    bindEnabled(save, [c] { return !c->busy() && c->dirty(); });
    auto* publish = new QMButton(QStringLiteral("Publish"), [c] { c->launch(c->publish()); });
    publish->setObjectName(QStringLiteral("exam-format-publish"));
    publish->setFullWidth(true);
    bindEnabled(publish, [c] { return !c->busy(); });
    bindProperty(publish, &QMButton::setBusy, [c] { return c->busy(); });
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(px(Space::m));
    buttonRow->addWidget(save, 1);
    buttonRow->addWidget(publish, 1);
    auto* bottom = new QMBottomBar(buttons);
    bottom->setObjectName(QStringLiteral("exam-format-bottom"));
    bindVisible(bottom, [c] { return !c->loading() && c->hasFormat() && c->editable(); });

    page->addFooter(bottom);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
