#include "app/features/programme_requests/views/programme_create_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_course_picker.h"
#include "app/features/programme_requests/controllers/programme_create_controller.h"
#include "app/features/programme_requests/widgets/queue_texts.h"
#include "app/features/programme_requests/widgets/subject_row_card.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kPcvNoticeIcon = 18;
constexpr int kPcvCardPadding = 16;

using RowPtr = std::shared_ptr<SubjectFormRow>;
using StagePtr = std::shared_ptr<StageFormGroup>;

QString pcvKeyOf(const void* pointer) { return QString::number(quintptr(pointer), 16); }

int pcvIndexOf(const std::vector<RowPtr>& rows, const SubjectFormRow* row)
{
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].get() == row) return i;
    return -1;
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
pcvSearch(std::weak_ptr<ProgrammeCreateController> weak, QString query)
{
    auto c = weak.lock();
    if (!c) co_return qm::api::ApiV1AdminLibraryCoursesGet200Response{};
    auto searching = c->searchLibraryCourses(std::move(query));
    c.reset();
    co_return co_await std::move(searching);
}

// Opens the library course picker for the row's primary reference, or for an extra one.
Job<> pcvPick(std::shared_ptr<ProgrammeCreateController> controller, RowPtr row, bool extra)
{
    QSet<QString> exclude;
    if (extra)
        for (const QString& id : row->libraryCourseIds())
            exclude.insert(id);
    std::weak_ptr<ProgrammeCreateController> weak = controller;
    IdPageSearch search =
        libraryCourseSearch([weak](QString query) { return pcvSearch(weak, std::move(query)); });
    auto picking = showLibraryCoursePicker(QStringLiteral("Reference a library course"),
        QStringLiteral("No library courses exist yet — leave this subject as a new one, or create a library first."),
            search, exclude);
    const std::optional<IdPickerItem> picked = co_await std::move(picking);
    if (!picked || picked->id.isEmpty()) co_return;
    if (extra)
        row->addExtraReference(picked->id, picked->label);
    else
        row->pickLibraryCourse(picked->id, picked->label);
}

// The cards of one list of rows: `rows` gives the list, `remove` removes a row by index.
KeyedSection* pcvRows(std::shared_ptr<ProgrammeCreateController> controller,
                      std::function<std::vector<RowPtr>()> rows, std::function<void(int)> remove,
                      const QString& keyPrefix)
{
    ProgrammeCreateController* c = controller.get();
    const bool multi = c->multiReferenceEnabled();
    auto removeOf = [rows, remove](const RowPtr& row) -> std::function<void()> {
        if (rows().size() < 2) return {};
        SubjectFormRow* raw = row.get();
        return [rows, remove, raw] {
            const int index = pcvIndexOf(rows(), raw);
            if (index >= 0 && rows().size() > 1) remove(index);
        };
    };
    ListRows<RowPtr> list;
    list.key = [](const RowPtr& row) { return pcvKeyOf(row.get()); };
    list.create = [controller, rows, removeOf, keyPrefix, multi](const RowPtr& row) -> QWidget* {
        const int index = pcvIndexOf(rows(), row.get());
        std::weak_ptr<ProgrammeCreateController> weak = controller;
        auto pick = [weak, row] {
            if (auto c = weak.lock()) c->launch(pcvPick(c, row, false));
        };
        std::function<void()> add;
        if (multi)
            add = [weak, row] {
                if (auto c = weak.lock()) c->launch(pcvPick(c, row, true));
            };
        return new SubjectRowCard(row, keyPrefix + QString::number(index), removeOf(row), pick, add);
    };
    list.update = [removeOf, rows, keyPrefix](QWidget* widget, const RowPtr& row) {
        auto* card = static_cast<SubjectRowCard*>(widget);
        card->setRemove(removeOf(row));
    };
    auto* section = bindList<RowPtr>([rows] { return rows(); }, list);
    section->rowLayout()->setSpacing(px(Space::s));
    return section;
}

QWidget* pcvStageCard(std::shared_ptr<ProgrammeCreateController> controller, const StagePtr& stage, int index)
{
    ProgrammeCreateController* c = controller.get();
    StageFormGroup* s = stage.get();
    const QString key = QStringLiteral("stage-") + QString::number(index);
    auto field = [](const QString& label, const QString& hint, Rx<QString>& text, const QString& name) {
        auto* f = new QMTextField(label, hint);
        f->lineEdit()->setObjectName(name);
        f->setText(text.peek());
        Rx<QString>* source = &text;
        QObject::connect(f, &QMTextField::textChanged, f,
                         [source](const QString& typed) { source->set(typed); });
        return f;
    };
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    auto* name = field(QStringLiteral("Stage name"), QStringLiteral("e.g. 100L Semester 1"), s->titleText,
                                                                    key + QStringLiteral("-name"));
    auto* remove = new QMIconButton(QMIconKind::minusCircle, QStringLiteral("Remove stage"));
    remove->setObjectName(key + QStringLiteral("-remove"));
    std::weak_ptr<ProgrammeCreateController> weak = controller;
    QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, s] {
        auto ctl = weak.lock();
        if (!ctl || ctl->stages.peek().size() < 2) return;
        const auto& list = ctl->stages.peek();
        for (int i = 0; i < int(list.size()); ++i)
            if (list[size_t(i)].get() == s) {
                ctl->removeStage(i);
                return;
            }
    });
    bindEnabled(remove, [c] { return c->stages().size() > 1; });
    auto* top = new QHBoxLayout;
    top->addWidget(name, 1);
    top->addWidget(remove, 0, Qt::AlignVCenter);
    column->addLayout(top);
    auto* labels = new QHBoxLayout;
    labels->setSpacing(px(Space::s));
    labels->addWidget(field(QStringLiteral("Level (optional)"), QStringLiteral("100L"), s->levelText, key + QStringLiteral("-level")), 1);
    labels->addWidget(field(
        QStringLiteral("Semester (optional)"),
                       QStringLiteral("Semester 1"), s->semesterText, key + QStringLiteral("-semester")), 1);
    column->addLayout(labels);
    column->addWidget(
        consoleText(QStringLiteral("Subjects in this stage"), consoleStyle(&TextTheme::labelLarge)));
    column->addWidget(pcvRows(
        controller, [s] { return s->subjects(); }, [s](int i) { s->removeSubjectRow(i); },
        key + QStringLiteral("-subject-")));
    auto* add = new QMButton(
        QStringLiteral("Add subject to this stage"), [s] { s->addSubjectRow(); }, QMButtonVariant::text);
    add->setIconKind(QMIconKind::add);
    add->setCompact(true);
    add->setObjectName(key + QStringLiteral("-add-subject"));
    column->addWidget(add, 0, Qt::AlignLeft);
    auto* card = new QMCard(inner, kPcvCardPadding);
    card->setObjectName(key);
    return card;
}

} // namespace

ProgrammeCreateView::ProgrammeCreateView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ProgrammeCreateController>(route))
{
    ProgrammeCreateController* c = _controller.get();
    std::shared_ptr<ProgrammeCreateController> controller = _controller;
    auto* page = new ScreenPage(QStringLiteral("programme-create"), {.title = QStringLiteral("New Programme"), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    QVBoxLayout* content = page->column();

    // 1. Who will own it.
    const bool owned = c->inputs().ownedBySomebody();
    auto* noticeInner = new QWidget;
    auto* nl = new QHBoxLayout(noticeInner);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(px(Space::m));
    nl->addWidget(new QMIconView(owned ? QMIconKind::school : QMIconKind::info, kPcvNoticeIcon, queueBlue), 0,
                  Qt::AlignTop);
    nl->addWidget(consoleText(
        owned
        ? QStringLiteral("This programme will belong to the department you opened it from, so it "
                                           "shows under that department in the Join tree. Ownership is set now and "
                                           "cannot be moved later.")
              : QStringLiteral("This creates a Quillmere programme, like WAEC or JAMB, not a university's. "
                                           "For a university's own programme, so its classes can be published, open "
                                           "that university in Join, go to the department and use Add programme "
                                           "there. A programme's owner cannot be changed later."),
                               consoleStyle(&TextTheme::bodyMedium)),
        1);
    auto* notice = new QMCard(noticeInner, kPcvCardPadding);
    notice->setObjectName(owned ? QStringLiteral("department-programme-notice")
                                : QStringLiteral("platform-programme-notice"));
    content->addWidget(notice);
    content->addWidget(
        consoleText(QStringLiteral("This creates a DRAFT programme, invisible to students until its "
                                                  "cohort is published and a licence is granted — both on the next "
                                                  "screen."),
                                   consoleSecondaryStyle(&TextTheme::bodyMedium)));

    // 2. The programme's own texts.
    _code = new QMTextField(QStringLiteral("Code (e.g. JAMB)"));
    _code->lineEdit()->setObjectName(QStringLiteral("programme-create-code"));
    _code->setText(c->inputs().prefillCode.value_or(QString()));
    content->addWidget(_code);
    _editionExam = new QMTextField(QStringLiteral("Edition (e.g. 2027)"));
    _editionExam->lineEdit()->setObjectName(QStringLiteral("programme-create-edition"));
    _editionDegree = new QMTextField(QStringLiteral("Edition (optional)"),
                                                    QStringLiteral("Leave blank for a degree like MBBS"));
    _editionDegree->lineEdit()->setObjectName(QStringLiteral("programme-create-edition-degree"));
    QObject::connect(_editionExam, &QMTextField::textChanged, this, [this](const QString& typed) {
        if (_editionDegree->text() != typed) _editionDegree->setText(typed);
    });
    QObject::connect(_editionDegree, &QMTextField::textChanged, this, [this](const QString& typed) {
        if (_editionExam->text() != typed) _editionExam->setText(typed);
    });
    bindVisible(_editionExam, [c] { return !c->degree(); });
    bindVisible(_editionDegree, [c] { return c->degree(); });
    content->addWidget(_editionExam);
    content->addWidget(_editionDegree);
    _title = new QMTextField(QStringLiteral("Programme title"));
    _title->lineEdit()->setObjectName(QStringLiteral("programme-create-title"));
    _title->setText(c->inputs().prefillTitle.value_or(QString()));
    content->addWidget(_title);

    // 3. Exam or degree.
    auto* shapeInner = new QWidget;
    auto* sl = new QVBoxLayout(shapeInner);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(px(Space::s));
    auto* shapeTop = new QHBoxLayout;
    auto* shapeTitle = consoleText(QStringLiteral("This is a degree (subjects run in stages)"),
                                                  consoleStyle(&TextTheme::titleSmall));
    shapeTop->addWidget(shapeTitle, 1);
    auto* degreeSwitch = new QMSwitch;
    degreeSwitch->setObjectName(QStringLiteral("programme-create-degree"));
    degreeSwitch->setAccessibleName(QStringLiteral("This is a degree (subjects run in stages)"));
    bindChecked(
        degreeSwitch, [c] { return c->degree(); }, [c](bool on) { c->degree.set(on); });
    shapeTop->addWidget(degreeSwitch, 0, Qt::AlignVCenter);
    sl->addLayout(shapeTop);
    auto* shapeNote = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodyMedium),
                                  QStringLiteral("programme-create-shape-note"));
    bindText(shapeNote, [c]() -> QString {
        return c->degree()
            ? QStringLiteral("Subjects belong to stages like \"100L Semester 1\", and a class offers "
                                            "one stage. There is no programme-wide subject count.")
            : QStringLiteral("An exam: one list of subjects, and a candidate picks a fixed number of them.");
    });
    sl->addWidget(shapeNote);
    sl->addWidget(
        consoleText(QStringLiteral("This cannot be changed later — a programme cannot gain its first stage "
                                             "after its subjects are set."),
                                   cautionStyle(queueColoured(queueAmber))));
    content->addWidget(new QMCard(shapeInner, kPcvCardPadding));

    // 4a. The flat subjects of an exam.
    auto* flat = new QWidget;
    flat->setObjectName(QStringLiteral("programme-create-subjects"));
    auto* fl = new QVBoxLayout(flat);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(px(Space::m));
    _pick = new QMTextField(
        QStringLiteral("Subjects a candidate must pick"),
                       QStringLiteral("e.g. 4 — must be at least 1, and no more than the subjects below"));
    _pick->lineEdit()->setObjectName(QStringLiteral("programme-create-pick"));
    _pick->setKeyboardType(Qt::ImhDigitsOnly);
    fl->addWidget(_pick);
    fl->addWidget(consoleText(QStringLiteral("Subjects"), consoleStyle(&TextTheme::titleMedium)));
    fl->addWidget(pcvRows(
        controller, [c] { return c->flatSubjects(); }, [c](int i) { c->removeSubjectRow(i); },
        QStringLiteral("subject-")));
    auto* addSubject = new QMButton(
        QStringLiteral("Add subject"), [c] { c->addSubjectRow(); }, QMButtonVariant::text);
    addSubject->setIconKind(QMIconKind::add);
    addSubject->setObjectName(QStringLiteral("programme-create-add-subject"));
    fl->addWidget(addSubject, 0, Qt::AlignLeft);
    bindVisible(flat, [c] { return !c->degree(); });
    content->addWidget(flat);

    // 4b. The stages of a degree.
    auto* staged = new QWidget;
    staged->setObjectName(QStringLiteral("programme-create-stages"));
    auto* stl = new QVBoxLayout(staged);
    stl->setContentsMargins(0, 0, 0, 0);
    stl->setSpacing(px(Space::m));
    stl->addWidget(consoleText(QStringLiteral("Stages"), consoleStyle(&TextTheme::titleMedium)));
    stl->addWidget(
        consoleText(QStringLiteral("A class offers ONE stage — \"100L Semester 1 2026\" — so a student "
                                              "joins two classes a year. Each stage needs at least one subject."),
                                   consoleSecondaryStyle(&TextTheme::bodyMedium)));
    ListRows<StagePtr> stageRows;
    stageRows.key = [](const StagePtr& stage) { return pcvKeyOf(stage.get()); };
    stageRows.create = [controller](const StagePtr& stage) -> QWidget* {
        const auto& list = controller->stages.peek();
        int index = 0;
        for (int i = 0; i < int(list.size()); ++i)
            if (list[size_t(i)] == stage) index = i;
        return pcvStageCard(controller, stage, index);
    };
    auto* stageSection = bindList<StagePtr>([c] { return c->stages(); }, stageRows);
    stageSection->rowLayout()->setSpacing(px(Space::m));
    stl->addWidget(stageSection);
    auto* addStage = new QMButton(
        QStringLiteral("Add stage"), [c] { c->addStage(); }, QMButtonVariant::text);
    addStage->setIconKind(QMIconKind::add);
    addStage->setObjectName(QStringLiteral("programme-create-add-stage"));
    stl->addWidget(addStage, 0, Qt::AlignLeft);
    bindVisible(staged, [c] { return c->degree(); });
    content->addWidget(staged);

    // 5. The error line and the button.
    auto* error = consoleText(QString(), consoleErrorStyle(), QStringLiteral("programme-create-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    content->addWidget(error);
    auto* submitButton = new QMButton(QStringLiteral("Create Programme"), [this] { submit(); });
    submitButton->setObjectName(QStringLiteral("programme-create-submit"));
    submitButton->setFullWidth(true);
    bindProperty(submitButton, &QMButton::setBusy, [c] { return c->submitting(); });
    bindProperty(submitButton, &QMButton::setLabel, [c]() -> QString {
        return c->created() ? QStringLiteral("Open the created programme")
                            : QStringLiteral("Create Programme");
    });
    content->addWidget(submitButton);
    content->addStretch(1);
    for (QMTextField* field : {_code, _editionExam, _editionDegree, _title, _pick})
        QObject::connect(field, &QMTextField::submitted, this, [this] { submit(); });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void ProgrammeCreateView::submit()
{
    ProgrammeCreateController* c = _controller.get();
    if (c->created.peek()) {
        c->openCreated();
        return;
    }
    c->submit(_code->text(), _editionExam->text(), _pick->text(), _title->text());
}

} // namespace qm
