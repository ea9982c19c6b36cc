#include "app/features/programme_requests/views/class_request_queue_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/features/programme_requests/controllers/class_request_queue_controller.h"
#include "app/features/programme_requests/widgets/queue_dialogs.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kCrvCardPadding = 14;
using Item = ClassRequestQueueController::Item;

struct CrvRow
{
    Item item;
    bool busy = false;
    bool operator==(const CrvRow&) const = default;
};

// The publish form's texts, made with the dialog and gone with it.
struct CrvFields
{
    QPointer<QMTextField> name;
    QPointer<QMTextField> session;
    QPointer<QMTextField> stageName;
    QPointer<QMTextField> level;
    QPointer<QMTextField> semester;
    QString lastSuggestion;
};

QString crvText(const QPointer<QMTextField>& field) { return field ? field->text() : QString(); }

void crvResuggest(ClassRequestQueueController* c, const Item& item, CrvFields* fields)
{
    const QString suggestion = c->suggestedTitle(item, crvText(fields->stageName));
    if (fields->name && fields->name->text().trimmed() == fields->lastSuggestion.trimmed())
        fields->name->setText(suggestion);
    fields->lastSuggestion = suggestion;
}

QMTextField* crvField(const QString& label, std::optional<QString> hint, const QString& key)
{
    auto* field = new QMTextField(label, std::move(hint));
    field->lineEdit()->setObjectName(key);
    return field;
}

Job<std::optional<QString>> crvPublishAction(std::shared_ptr<ClassRequestQueueController> c, Item item,
                                             std::shared_ptr<CrvFields> fields)
{
    std::optional<NewStage> stage;
    if (c->choosingNewStage())
        stage = NewStage::fromTyped(crvText(fields->level), crvText(fields->semester),
                                    crvText(fields->stageName));
    auto publishing = c->publish(item, crvText(fields->session), stage, crvText(fields->name));
    co_return co_await std::move(publishing);
}

QWidget* crvStageSection(std::shared_ptr<ClassRequestQueueController> controller, const Item& item,
                         std::shared_ptr<CrvFields> fields, QueueDialogFrame* frame)
{
    ClassRequestQueueController* c = controller.get();
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));

    auto* reading = new QMProgressBar(std::nullopt, QStringLiteral("Reading the stages"), 4);
    reading->setObjectName(QStringLiteral("publish-request-reading"));
    bindVisible(reading, [c] { return c->stagesLoading(); });
    column->addWidget(reading);

    // The stages could not be read.
    auto* failed = new QWidget;
    auto* fl = new QVBoxLayout(failed);
    fl->setContentsMargins(0, 0, 0, 0);
    const bool askedStage = item.stageId.has_value();
    auto* failedText = consoleText(QString(), consoleStyle(&TextTheme::bodyMedium),
                                   QStringLiteral("publish-request-stage-error"));
    bindText(failedText, [c, askedStage]() -> QString {
        const QString reason = c->stageError().value_or(QString());
        return QStringLiteral("This programme's stages could not be read (") + reason +
            (askedStage
             ? QStringLiteral("). The class will teach the stage they asked for.")
             : QStringLiteral("). This ask names no stage, so if the programme has stages, one must be "
                                            "picked before it can be published."));
    });
    fl->addWidget(failedText);
    std::weak_ptr<ClassRequestQueueController> weak = controller;
    auto* reread = new QMButton(
        QStringLiteral("Read the stages again"),
                       [weak, item] {
                           if (auto cc = weak.lock()) cc->openPublishForm(item);
                       },
                       QMButtonVariant::text);
    reread->setObjectName(QStringLiteral("publish-request-reread"));
    fl->addWidget(reread, 0, Qt::AlignLeft);
    bindVisible(failed, [c] { return !c->stagesLoading() && c->stageError().has_value(); });
    column->addWidget(failed);

    auto* none =
        consoleText(QStringLiteral("This programme has no stages, so its class has no level or semester."),
                                   consoleSecondaryStyle(&TextTheme::bodyMedium),
                                   QStringLiteral("publish-request-no-stages"));
    bindVisible(none, [c] { return !c->stagesLoading() && !c->stageError() && c->stages().empty(); });
    column->addWidget(none);

    // The programme's stages.
    auto* staged = new QWidget;
    auto* sl = new QVBoxLayout(staged);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(px(Space::s));
    sl->addWidget(consoleText(QStringLiteral("Stage"), consoleStyle(&TextTheme::labelLarge)));
    if (!askedStage)
        sl->addWidget(
            consoleText(QStringLiteral("They asked before this programme had stages. Pick the one this class "
                                                 "teaches."),
                                       queueSmallSecondary()));
    auto* dropdown = new QMDropdown(QStringLiteral("Stage"));
    dropdown->setObjectName(QStringLiteral("publish-request-stage"));
    dropdown->setPlaceholderText(QStringLiteral("Pick a stage"));
    dropdown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    autorun(dropdown, [c, dropdown] {
        QMDropdown::Options options;
        for (const auto& stage : c->stages())
            if (stage.stageId)
                options.push_back({*stage.stageId, queueOr(stage.title, QStringLiteral("Stage"))});
        options.push_back({ClassRequestQueueController::newStageChoice, QStringLiteral("New stage…")});
        dropdown->setOptions(options);
        // Nothing chosen shows the hint, never the first stage as if it were picked.
        if (const std::optional<QString> chosen = c->chosenStage())
            dropdown->setCurrent(*chosen);
        else
            dropdown->setCurrentIndex(-1);
    });
    CrvFields* raw = fields.get();
    dropdown->onChosen = [c, item, raw](const QString& value) {
        c->chooseStage(value);
        crvResuggest(c, item, raw);
    };
    sl->addWidget(dropdown);

    auto* chosen = new QWidget;
    auto* cl = new QVBoxLayout(chosen);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(px(Space::s));
    auto* labels = new QHBoxLayout;
    labels->setSpacing(px(Space::s));
    auto* level = crvField(QStringLiteral("Level"), std::nullopt, QStringLiteral("publish-request-level"));
    auto* semester =
        crvField(QStringLiteral("Semester"), std::nullopt, QStringLiteral("publish-request-semester"));
    level->lineEdit()->setReadOnly(true);
    semester->lineEdit()->setReadOnly(true);
    autorun(chosen, [c, level, semester] {
        const auto stage = c->chosenStageDto();
        level->setText(stage ? queueOr(stage->levelLabel, QStringLiteral("None")) : QString());
        semester->setText(stage ? queueOr(stage->semesterLabel, QStringLiteral("None")) : QString());
    });
    labels->addWidget(level, 1);
    labels->addWidget(semester, 1);
    cl->addLayout(labels);
    cl->addWidget(consoleText(QStringLiteral("Set on the stage. Change them on the programme's Stages card."),
                                             queueSmallSecondary()));
    bindVisible(chosen, [c] { return c->chosenStageDto().has_value(); });
    sl->addWidget(chosen);

    auto* adding = new QWidget;
    auto* al = new QVBoxLayout(adding);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(px(Space::s));
    fields->stageName =
        crvField(QStringLiteral("Stage name"), QStringLiteral("e.g. 100L Semester 1"),
                                                              QStringLiteral("publish-request-stage-name"));
    fields->level =
        crvField(QStringLiteral("Level (optional)"),
                                QStringLiteral("100L"), QStringLiteral("publish-request-stage-level"));
    fields->semester = crvField(
        QStringLiteral("Semester (optional)"),
                       QStringLiteral("Semester 1"), QStringLiteral("publish-request-stage-semester"));
    for (QMTextField* f : {fields->stageName.data(), fields->level.data(), fields->semester.data()})
        frame->confirmOnEnter(f);
    QObject::connect(fields->stageName.data(), &QMTextField::textChanged, adding,
                     [c, item, raw](const QString&) {
                         if (c->choosingNewStage()) crvResuggest(c, item, raw);
                     });
    al->addWidget(fields->stageName);
    auto* newLabels = new QHBoxLayout;
    newLabels->setSpacing(px(Space::s));
    newLabels->addWidget(fields->level, 1);
    newLabels->addWidget(fields->semester, 1);
    al->addLayout(newLabels);
    auto* askedNote = consoleText(QStringLiteral("Students asked for these, which no stage has yet:"),
                                                 queueSmallSecondary());
    bindVisible(askedNote, [c] { return !c->stageRequests().empty(); });
    al->addWidget(askedNote);
    auto* asked = new QMChipSet(QMChipSet::Mode::actions, QStringLiteral("publish-request-asked"));
    autorun(asked, [c, asked] {
        std::vector<QMChipSet::Option> options;
        int index = 0;
        for (const auto& request : c->stageRequests()) {
            QStringList parts;
            const QString ls =
                ClassRequestQueueController::levelAndSemester(request.levelLabel, request.semesterLabel);
            if (!ls.isEmpty()) parts << ls;
            if (request.parentName && !request.parentName->isEmpty())
                parts << QStringLiteral("at ") + *request.parentName;
            parts << QStringLiteral("(") + QString::number(request.supporters.value_or(0)) +
                                    QStringLiteral(")");
            options.push_back({QString::number(index++), parts.join(QLatin1Char(' '))});
        }
        asked->setOptions(options);
    });
    asked->onPressed = [c, raw](const QString& value) {
        const auto requests = c->stageRequests.peek();
        const int index = value.toInt();
        if (index < 0 || index >= int(requests.size())) return;
        const auto& request = requests[size_t(index)];
        const QString lv = request.levelLabel.value_or(QString());
        const QString sm = request.semesterLabel.value_or(QString());
        if (raw->level) raw->level->setText(lv);
        if (raw->semester) raw->semester->setText(sm);
        QStringList name;
        if (!lv.trimmed().isEmpty()) name << lv;
        if (!sm.trimmed().isEmpty()) name << sm;
        if (raw->stageName) raw->stageName->setText(name.join(QLatin1Char(' ')));
    };
    bindVisible(asked, [c] { return !c->stageRequests().empty(); });
    al->addWidget(asked);
    al->addWidget(consoleText(QStringLiteral("The stage is added to the programme, then the class teaches it."), queueSmallSecondary()));
    bindVisible(adding, [c] { return c->choosingNewStage(); });
    sl->addWidget(adding);
    bindVisible(staged, [c] { return !c->stagesLoading() && !c->stages().empty(); });
    column->addWidget(staged);
    return section;
}

Job<> crvOpenPublish(std::shared_ptr<ClassRequestQueueController> controller, Item item)
{
    controller->openPublishForm(item);
    auto fields = std::make_shared<CrvFields>();
    fields->lastSuggestion = item.suggestedTitle.value_or(QString());
    ClassRequestQueueController* c = controller.get();
    auto shown = showDialog<bool>([controller, c, item, fields](OverlayResult<bool> done) -> QWidget* {
        auto* frame =
            new QueueDialogFrame(done, controller,
                                 QStringLiteral("publish-request"), QStringLiteral("Publish this class"),
                                                                                   QStringLiteral("Publish"));
        QVBoxLayout* content = frame->content();
        content->addWidget(
            consoleText(ClassRequestQueueController::askedLabel(item) +
                        QStringLiteral(". They will be put in it and told. If the class is there "
                                                          "already, anybody it turned down, or who was in it and is "
                                                          "not now, stays out."),
                                       consoleStyle(&TextTheme::bodyMedium)));
        const QString where = ClassRequestQueueController::whereLabel(item);
        if (!where.isEmpty())
            content->addWidget(
                consoleText(QStringLiteral("Where it lives: ") + where, queueSmallSecondary()));
        content->addWidget(crvStageSection(controller, item, fields, frame));
        fields->name =
            crvField(QStringLiteral("Class name"), std::nullopt, QStringLiteral("publish-request-name"));
        fields->name->setText(fields->lastSuggestion);
        fields->session =
            crvField(QStringLiteral("Session"), QStringLiteral("e.g. 2026/2027"),
                                                               QStringLiteral("publish-request-session"));
        frame->confirmOnEnter(fields->name);
        frame->confirmOnEnter(fields->session);
        content->addWidget(fields->name);
        content->addWidget(fields->session);
        autorun(frame,
                [c, item, frame] { frame->setConfirmEnabled(!c->stagesLoading() && !c->isBusy(item)); });
        std::weak_ptr<ClassRequestQueueController> weak = controller;
        frame->setAction([weak, item, fields]() -> Job<std::optional<QString>> {
            auto cc = weak.lock();
            return crvPublishAction(cc, item, fields);
        });
        QTimer::singleShot(0, fields->name->lineEdit(),
                           [edit = fields->name->lineEdit()] { edit->setFocus(); });
        return frame;
    });
    co_await std::move(shown);
}

Job<> crvOpenDecline(std::shared_ptr<ClassRequestQueueController> controller, Item item)
{
    QueueNoteDialogRequest request;
    request.key = QStringLiteral("class-decline");
    request.title = QStringLiteral("Turn this request down?");
    request.text = ClassRequestQueueController::askedLabel(item) +
                   QStringLiteral(". They will be told it was turned down, and may ask again later.");
    std::weak_ptr<ClassRequestQueueController> weak = controller;
    request.action = [weak, item](QString note) -> Job<std::optional<QString>> {
        auto c = weak.lock();
        return c->decline(item, std::move(note));
    };
    auto shown = showQueueNoteDialog(controller, request);
    co_await std::move(shown);
}

QWidget* crvCard(std::shared_ptr<ClassRequestQueueController> controller, const CrvRow& row)
{
    const Item& item = row.item;
    const QString key = ClassRequestQueueController::keyOf(item);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(
        consoleText(queueOr(item.suggestedTitle, queueOr(item.programmeTitle, QStringLiteral("Class"))),
                            consoleStyle(&TextTheme::titleMedium)));
    const QString ls =
        ClassRequestQueueController::levelAndSemester(item.stageLevelLabel, item.stageSemesterLabel);
    if (!ls.isEmpty()) column->addWidget(consoleText(ls, queueSmallSecondary()));
    const QString where = ClassRequestQueueController::whereLabel(item);
    if (!where.isEmpty()) column->addWidget(consoleText(where, queueSmallSecondary()));
    column->addWidget(
        consoleText(ClassRequestQueueController::askedLabel(item), consoleStyle(&TextTheme::bodySmall)));
    std::weak_ptr<ClassRequestQueueController> weak = controller;
    auto* publish = new QMButton(
        QStringLiteral("Publish"),
                       [weak, item] {
                           if (auto c = weak.lock()) c->launch(crvOpenPublish(c, item));
                       },
                       QMButtonVariant::secondary);
    publish->setCompact(true);
    publish->setObjectName(QStringLiteral("class-publish-") + key);
    publish->setBusy(row.busy);
    publish->setEnabled(!row.busy);
    auto* decline = new QMButton(
        QStringLiteral("Turn down"),
                       [weak, item] {
                           if (auto c = weak.lock()) c->launch(crvOpenDecline(c, item));
                       },
                       QMButtonVariant::text);
    decline->setCompact(true);
    decline->setObjectName(QStringLiteral("class-decline-") + key);
    decline->setEnabled(!row.busy);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(px(Space::s));
    actions->addWidget(publish);
    actions->addWidget(decline);
    actions->addStretch(1);
    column->addLayout(actions);
    auto* card = new QMCard(inner, kCrvCardPadding);
    card->setObjectName(QStringLiteral("class-request-") + key);
    return card;
}

} // namespace

ClassRequestQueueView::ClassRequestQueueView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ClassRequestQueueController>(route))
{
    ClassRequestQueueController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("class-requests"), {.title = QStringLiteral("Class requests"), .refresh = [c] { c->load(); }, .fold = manageFoldOf(route, Routes::adminClassRequests, QStringLiteral("class-requests") + QStringLiteral("-fold-tabs"), this), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });
    QVBoxLayout* content = page->column();
    content->addWidget(
        consoleText(QStringLiteral("Classes students asked for at universities nobody owns. Publishing "
                                                  "one puts everybody who asked straight in; turning one down tells "
                                                  "them."),
                                   queueSmallSecondary()));
    auto* error = consoleText(QString(), queueColoured(queueRed), QStringLiteral("class-requests-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    content->addWidget(error);
    auto* empty = new QMEmptyState(
        QStringLiteral("Nothing waiting. Classes students ask for will appear here."), QMIconKind::checklist);
    empty->setObjectName(QStringLiteral("class-requests-empty"));
    bindVisible(empty, [c] { return c->items().empty(); });
    content->addWidget(empty);
    std::weak_ptr<ClassRequestQueueController> weak = _controller;
    auto* cards = consoleCards<CrvRow>(
        [c] {
            std::vector<CrvRow> rows;
            (void)c->busy();
            for (const auto& item : c->items())
                rows.push_back({item, c->isBusy(item)});
            return rows;
        },
        [](const CrvRow& row) { return ClassRequestQueueController::keyOf(row.item); },
        [weak](const CrvRow& row) -> QWidget* {
            auto c = weak.lock();
            return c ? crvCard(c, row) : new QWidget;
        });
    content->addWidget(cards);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
