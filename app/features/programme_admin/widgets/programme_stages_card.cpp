#include "app/features/programme_admin/widgets/programme_stages_card.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/features/programme_admin/controllers/programme_manage_controller.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/programme_dialog.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using StagesWeak = std::weak_ptr<ProgrammeManageController>;

constexpr int kStagesDialogWidth = 480;

StyleOf stagesMuted()
{
    return [](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(QColor::fromRgba(t.isDark() ? 0xFFAEB4C7 : 0xFF5A6178));
    };
}

QWidget* stagesColumn(Space gap, QVBoxLayout** layoutOut)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    *layoutOut = column;
    return holder;
}

QMButton* stagesTextButton(const QString& label, QMIconKind icon, const QString& key,
                           std::function<void()> press)
{
    QMButton* button = directoryTextButton(label, icon, std::move(press));
    if (!key.isEmpty()) button->setObjectName(key);
    return button;
}

// --- The add-stage dialog

struct StagesTyped
{
    QString name;
    QString level;
    QString semester;
};

// --- The create-class dialog

class CreateClassContent : public QWidget
{
public:
    CreateClassContent(std::shared_ptr<ProgrammeManageController> controller,
                       qm::api::ProgrammeStageDto stage)
        : _controller(std::move(controller)), _stage(std::move(stage))
    {
        ProgrammeManageController* c = _controller.get();
        const auto& summary = c->summary.peek();
        auto* intro =
            directoryPlain(QStringLiteral("A class teaches one stage, for one cohort. Students join this "
                                                    "class to take the stage’s subjects."),
                                          directoryBodySecondary());
        _placeError = directoryPlain(QString(), directoryError());
        _placeError->setObjectName(QStringLiteral("publish-class-place-error"));
        _progress = new QMProgressBar(std::nullopt, std::nullopt, 4);
        _progress->setObjectName(QStringLiteral("publish-class-loading"));
        _noPlace = directoryPlain(
            QStringLiteral("This institution has no faculties or departments yet. Add one in the "
                                                 "institution tree first, then create the class there."),
                           directoryBody());
        _noPlace->setObjectName(QStringLiteral("publish-class-no-place"));
        _placeLabel = directoryPlain(QStringLiteral("Where it lives"), directorySecondary());
        _place = new QMDropdown(QStringLiteral("Where it lives"));
        _place->setObjectName(QStringLiteral("publish-class-place"));
        _place->onChosen = [this](const QString& value) { _chosen = value.toInt(); };
        _name = new QMTextField(QStringLiteral("Class name"));
        _name->lineEdit()->setObjectName(QStringLiteral("publish-class-name"));
        _name->setText(
            newStageClassName(summary ? std::optional<QString>(summary->title) : std::nullopt, _stage.title));
        _session = new QMTextField(QStringLiteral("Session"), QStringLiteral("e.g. 2026/2027"));
        _session->lineEdit()->setObjectName(QStringLiteral("publish-class-session"));
        _open = new QMSwitchRow(QStringLiteral("Open for joining"), QStringLiteral("Active — students can join as soon as it is published."));
        _open->setObjectName(QStringLiteral("publish-class-active"));
        _open->setCheckable(true);
        _open->setChecked(true);
        QObject::connect(_open, &QAbstractButton::toggled, this, [this](bool on) {
            _open->setSecondary(
                on ? QStringLiteral("Active — students can join as soon as it is published.")
                   : QStringLiteral("Inactive — listed in the Join tree but nobody can join yet."));
        });
        layout::Column{intro, _placeError, _progress, _noPlace, _placeLabel, _place, _name, _session, _open}
            .spacing(Space::s)
            .attachTo(this);
        showPlaces();
    }

    void loaded(std::vector<ClassParentOption> options)
    {
        _options = std::move(options);
        _loaded = true;
        _chosen = -1;
        for (int i = 0; i < int(_options.size()); ++i)
            if (_options[std::size_t(i)].nodeType == QLatin1String("DEPARTMENT")) {
                _chosen = i;
                break;
            }
        if (_chosen < 0 && !_options.empty()) _chosen = 0;
        QMDropdown::Options items;
        for (int i = 0; i < int(_options.size()); ++i)
            items.push_back({QString::number(i), _options[std::size_t(i)].caption});
        _place->setOptions(items);
        if (_chosen >= 0) _place->setCurrent(QString::number(_chosen));
        showPlaces();
        if (_onReady) _onReady();
    }
    void failed(const QString& message)
    {
        _error = message;
        showPlaces();
        if (_onReady) _onReady();
    }

    bool canPublish() const { return _loaded && !_options.empty() && _chosen >= 0; }
    std::optional<ClassParentOption> chosen() const
    {
        if (_chosen < 0 || _chosen >= int(_options.size())) return std::nullopt;
        return _options[std::size_t(_chosen)];
    }
    QString name() const { return _name->text(); }
    QString session() const { return _session->text(); }
    bool open() const { return _open->isChecked(); }
    const qm::api::ProgrammeStageDto& stage() const { return _stage; }
    void setOnReady(std::function<void()> ready) { _onReady = std::move(ready); }
    QMTextField* nameField() const { return _name; }
    QMTextField* sessionField() const { return _session; }

private:
    void showPlaces()
    {
        const bool failedLoad = _error.has_value();
        _placeError->setText(_error.value_or(QString()));
        _placeError->setVisible(failedLoad);
        _progress->setVisible(!failedLoad && !_loaded);
        _noPlace->setVisible(!failedLoad && _loaded && _options.empty());
        _placeLabel->setVisible(!failedLoad && _loaded && !_options.empty());
        _place->setVisible(!failedLoad && _loaded && !_options.empty());
    }

    std::shared_ptr<ProgrammeManageController> _controller;
    qm::api::ProgrammeStageDto _stage;
    std::vector<ClassParentOption> _options;
    bool _loaded = false;
    int _chosen = -1;
    std::optional<QString> _error;
    std::function<void()> _onReady;
    QMLabel* _placeError;
    QMProgressBar* _progress;
    QMLabel* _noPlace;
    QMLabel* _placeLabel;
    QMDropdown* _place;
    QMTextField* _name;
    QMTextField* _session;
    QMSwitchRow* _open;
};

Job<> stagesLoadPlaces(ProgrammeManageController* c, QPointer<CreateClassContent> content)
{
    try {
        auto reading = c->classParentOptions();
        std::vector<ClassParentOption> options = co_await std::move(reading);
        if (content) content->loaded(std::move(options));
    } catch (...) {
        const QString message = ApiErrorMapper::map(std::current_exception()).message;
        if (content) content->failed(message);
    }
}

Job<> stagesPublish(ProgrammeManageController* c, QPointer<CreateClassContent> content,
                    QPointer<ProgrammeDialogBox> box, OverlayResult<bool> done)
{
    if (!content) co_return;
    const std::optional<ClassParentOption> place = content->chosen();
    if (!place) co_return;
    auto publishing = c->createClassForStage(content->session(), content->open(), *place,
                                             content->stage().stageId.value_or(QString()), content->name());
    const std::optional<QString> problem = co_await std::move(publishing);
    if (!problem) {
        if (!done.isDone()) done.finish(true);
        co_return;
    }
    if (box && !problem->isEmpty()) box->setError(*problem);
}

// --- The edit-class dialog

Job<> stagesDelete(ProgrammeManageController* c, qm::api::ProgrammeClassDto klass,
                   QPointer<ProgrammeDialogBox> box, OverlayResult<bool> done)
{
    auto deleting = c->deleteStageClass(klass);
    const std::optional<QString> problem = co_await std::move(deleting);
    if (!problem) {
        if (!done.isDone()) done.finish(true);
        co_return;
    }
    if (box && !problem->isEmpty()) box->setError(*problem);
}

QCoro::Task<bool> stagesConfirmDelete(std::shared_ptr<ProgrammeManageController> controller,
                                      qm::api::ProgrammeClassDto klass)
{
    auto shown = showDialog<bool>([controller, klass](OverlayResult<bool> done) -> QWidget* {
        ProgrammeManageController* c = controller.get();
        auto* text = programmeDialogText(deleteClassWarning(klass.pendingRequests.value_or(0)), true);
        text->setObjectName(QStringLiteral("delete-class-text"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("delete-class-cancel"));
        auto* remove = new QMButton(QStringLiteral("Delete"), {}, QMButtonVariant::text);
        remove->setDestructive(true);
        remove->setObjectName(QStringLiteral("delete-class-confirm"));
        auto* box = new ProgrammeDialogBox(QStringLiteral("delete-class-dialog"),
            QStringLiteral("Delete ") + klass.title.value_or(QStringLiteral("this class")) +
                                                             QStringLiteral("?"), text, {cancel, remove},
                                                                            remove);
        QPointer<ProgrammeDialogBox> guard(box);
        remove->setOnPressed([controller, klass, guard, done] {
            controller->launch(stagesDelete(controller.get(), klass, guard, done));
        });
        bindButtonState(
            remove, [] { return true; }, [c] { return c->deletingClass(); });
        return box;
    });
    const std::optional<bool> deleted = co_await std::move(shown);
    co_return deleted.value_or(false);
}

Job<> stagesSaveClass(ProgrammeManageController* c, qm::api::ProgrammeClassDto klass, QString session,
                      bool open, bool archived, QString name, QPointer<ProgrammeDialogBox> box,
                      OverlayResult<bool> done)
{
    auto saving = c->updateStageClass(klass, session, open, archived, name);
    const std::optional<QString> problem = co_await std::move(saving);
    if (!problem) {
        if (!done.isDone()) done.finish(true);
        co_return;
    }
    if (box && !problem->isEmpty()) box->setError(*problem);
}

Job<> stagesAskDelete(std::shared_ptr<ProgrammeManageController> controller, qm::api::ProgrammeClassDto klass,
                      OverlayResult<bool> done)
{
    auto asking = stagesConfirmDelete(controller, klass);
    const bool deleted = co_await std::move(asking);
    if (deleted && !done.isDone()) done.finish(true);
}

// --- The card's rows

QWidget* stageClassRow(const std::shared_ptr<ProgrammeManageController>& controller,
                       const qm::api::ProgrammeClassDto& klass)
{
    ProgrammeManageController* c = controller.get();
    StagesWeak weak = controller;
    const QString key = klass.spaceId.value_or(klass.classId.value_or(QString()));
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("stage-class-") + klass.classId.value_or(QString()));
    QVBoxLayout* left = nullptr;
    QWidget* leftHolder = stagesColumn(Space::xxs, &left);
    left->addWidget(directoryPlain(klass.title.value_or(QStringLiteral("Class")), directoryTitle()));
    auto* line = directoryPlain(stageClassLine(klass), directorySecondary());
    line->setObjectName(QStringLiteral("stage-class-line-") + klass.classId.value_or(QString()));
    left->addWidget(line);
    const bool canAdmit = klass.canAdmit.value_or(false);
    const bool canSettings = klass.canOpenSettings.value_or(false);
    const bool notices = c->canSendNotices();
    if (canAdmit || canSettings || notices) {
        auto* actions = new QWidget;
        auto* flow = new QMFlowLayout(actions, px(Space::xs));
        flow->setContentsMargins(0, 0, 0, 0);
        if (canAdmit) {
            flow->addWidget(stagesTextButton(joinRequestsLabel(klass.pendingRequests.value_or(0)),
                                             QMIconKind::person,
                                             QStringLiteral("class-requests-") + key, [weak, klass] {
                                                 if (auto p = weak.lock()) p->openJoinRequests(klass);
                                             }));
            if (klass.classId)
                flow->addWidget(stagesTextButton(QStringLiteral("Open class"), QMIconKind::school, QStringLiteral("class-open-") + key, [weak, klass] {
                        if (auto p = weak.lock()) p->openClassPage(klass);
                    }));
        }
        if (canSettings)
            flow->addWidget(stagesTextButton(QStringLiteral("Class settings"), QMIconKind::tune,
                QStringLiteral("class-settings-") + klass.spaceId.value_or(QString()), [weak, klass] {
                    if (auto p = weak.lock()) p->openClassSettings(klass);
                }));
        if (notices && klass.spaceId)
            flow->addWidget(stagesTextButton(
                QStringLiteral("Send notice"), QMIconKind::campaign,
                               QStringLiteral("class-send-notice-") + *klass.spaceId, [weak, klass] {
                                   if (auto p = weak.lock()) p->sendNotice(*klass.spaceId);
                               }));
        actions->setObjectName(QStringLiteral("stage-class-actions-") + klass.classId.value_or(QString()));
        left->addWidget(actions);
    }
    const QString state = stageClassState(klass);
    const QColor stateColour = state == QLatin1String("Active")     ? kProgrammeGreen
                               : state == QLatin1String("Inactive") ? kProgrammeAmber
                                                                    : QColor();
    const bool inactive = state == QLatin1String("Inactive");
    auto* stateLabel = new QMLabel(state, [stateColour, inactive](const AppTheme& t) {
        if (inactive) return t.textTheme.labelSmall.withColor(cautionTextColor(t.colorScheme.brightness));
        return t.textTheme.labelSmall.withColor(stateColour.isValid() ? stateColour
                                                                      : QMTagColorsOf::secondaryText(t));
    });
    stateLabel->setObjectName(QStringLiteral("stage-class-state-") + klass.classId.value_or(QString()));
    auto* edit = new QMIconButton(QMIconKind::edit, QStringLiteral("Edit class"));
    edit->setObjectName(QStringLiteral("stage-class-edit-") + klass.classId.value_or(QString()));
    edit->setEnabled(klass.classId.has_value());
    QObject::connect(edit, &QAbstractButton::clicked, edit, [weak, klass] {
        if (auto p = weak.lock())
            detach(showEditStageClassDialog(p, klass), QStringLiteral("editing a stage class"));
    });
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
    layout->setSpacing(px(Space::s));
    layout->addWidget(leftHolder, 1);
    layout->addWidget(stateLabel, 0, Qt::AlignTop);
    layout->addWidget(edit, 0, Qt::AlignTop);
    return row;
}

QWidget* stageTile(const std::shared_ptr<ProgrammeManageController>& controller,
                   const qm::api::ProgrammeStageDto& stage)
{
    ProgrammeManageController* c = controller.get();
    StagesWeak weak = controller;
    const QString stageId = stage.stageId.value_or(QString());
    QVBoxLayout* column = nullptr;
    QWidget* inner = stagesColumn(Space::xs, &column);
    auto* title = directoryPlain(stage.title.value_or(QStringLiteral("Stage")), directoryTitle());
    auto* subjects = new QMIconButton(QMIconKind::tune, QStringLiteral("Subjects & curation for this stage"));
    subjects->setObjectName(QStringLiteral("stage-subjects-") + stageId);
    subjects->setEnabled(!stageId.isEmpty());
    const QString programmeId = c->programmeId();
    QObject::connect(subjects, &QAbstractButton::clicked, subjects, [weak, programmeId, stageId] {
        if (auto p = weak.lock()) p->open(Routes::adminProgrammeStageSubjectsPath(programmeId, stageId));
    });
    auto* remove = new QMIconButton(QMIconKind::deleteOutline, QStringLiteral("Remove stage (must be empty)"));
    remove->setObjectName(QStringLiteral("stage-remove-") + stageId);
    remove->setEnabled(!stageId.isEmpty());
    QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, stageId] {
        if (auto p = weak.lock()) p->removeStage(stageId);
    });
    auto* header = new QHBoxLayout;
    header->setSpacing(px(Space::xs));
    header->addWidget(title, 1);
    header->addWidget(subjects);
    header->addWidget(remove);
    column->addLayout(header);
    QStringList labels;
    if (!stage.levelLabel.value_or(QString()).isEmpty()) labels.append(*stage.levelLabel);
    if (!stage.semesterLabel.value_or(QString()).isEmpty()) labels.append(*stage.semesterLabel);
    if (!labels.isEmpty())
        column->addWidget(directoryPlain(labels.join(QStringLiteral(" · ")), directorySecondary()));
    const auto subjectList = stage.subjects.value_or(std::vector<qm::api::ProgrammeSubjectAdminDto>{});
    if (subjectList.empty())
        column->addWidget(directoryPlain(QStringLiteral("No subjects yet."), directorySecondary()));
    for (const auto& subject : subjectList) {
        auto* line = new QHBoxLayout;
        line->setSpacing(px(Space::s));
        auto* name = directoryPlain(subject.courseTitle.value_or(QStringLiteral("Subject")), directoryBody());
        name->setWordWrap(false);
        line->addWidget(name);
        if (subject.curationName) {
            auto* curation = directoryPlain(*subject.curationName, stagesMuted());
            curation->setWordWrap(false);
            line->addWidget(curation);
        }
        line->addStretch(1);
        auto* take = new QMIconButton(QMIconKind::minusCircle, QStringLiteral("Remove from this stage"));
        const QString courseId = subject.courseId.value_or(QString());
        take->setObjectName(QStringLiteral("stage-subject-remove-") + stageId + QLatin1Char('-') + courseId);
        take->setEnabled(!stageId.isEmpty() && !courseId.isEmpty());
        const std::optional<QString> courseTitle = subject.courseTitle;
        QObject::connect(take, &QAbstractButton::clicked, take, [weak, stageId, courseId, courseTitle] {
            if (auto p = weak.lock()) p->removeStageSubject(stageId, courseId, courseTitle);
        });
        line->addWidget(take);
        column->addLayout(line);
    }
    if (c->canCreateStageClass()) {
        column->addWidget(directoryDivider());
        column->addWidget(directoryPlain(QStringLiteral("Classes"), directorySecondary()));
        const auto classes = c->classesForStage(stageId);
        if (classes.empty())
            column->addWidget(
                directoryPlain(QStringLiteral("No class teaches this stage yet."), directoryBodySecondary()));
        for (const auto& klass : classes)
            column->addWidget(stageClassRow(controller, klass));
        auto* publish = stagesTextButton(QStringLiteral("Publish class"), QMIconKind::group, QStringLiteral("publish-class-") + stageId, [weak, stage] {
                if (auto p = weak.lock())
                    detach(showCreateStageClassDialog(p, stage), QStringLiteral("publishing a stage class"));
            });
        publish->setEnabled(!stageId.isEmpty());
        column->addWidget(publish, 0, Qt::AlignLeft);
    }
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("stage-tile-") + stageId);
    return card;
}

} // namespace

QCoro::Task<> showAddStageDialog(std::shared_ptr<ProgrammeManageController> controller)
{
    auto shown = showDialog<StagesTyped>([](OverlayResult<StagesTyped> done) -> QWidget* {
        auto* content = new QWidget;
        auto* name = new QMTextField(QStringLiteral("Stage name"), QStringLiteral("e.g. 100L Semester 1"));
        name->lineEdit()->setObjectName(QStringLiteral("add-stage-name"));
        auto* level = new QMTextField(QStringLiteral("Level (optional)"), QStringLiteral("100L"));
        level->lineEdit()->setObjectName(QStringLiteral("add-stage-level"));
        auto* semester = new QMTextField(QStringLiteral("Semester (optional)"), QStringLiteral("Semester 1"));
        semester->lineEdit()->setObjectName(QStringLiteral("add-stage-semester"));
        layout::Column{name, level, semester}.spacing(Space::s).attachTo(content);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("add-stage-cancel"));
        auto* add = new QMButton(QStringLiteral("Add"), [done, name, level, semester] {
            done.finish(StagesTyped{name->text(), level->text(), semester->text()});
        });
        add->setObjectName(QStringLiteral("add-stage-confirm"));
        return new ProgrammeDialogBox(
            QStringLiteral("add-stage-dialog"), QStringLiteral("Add a stage"), content, {cancel, add}, add);
    });
    const std::optional<StagesTyped> typed = co_await std::move(shown);
    if (typed) controller->addStage(typed->level, typed->semester, typed->name);
}

QCoro::Task<bool> showCreateStageClassDialog(std::shared_ptr<ProgrammeManageController> controller,
                                             qm::api::ProgrammeStageDto stage)
{
    auto shown = showDialog<bool>([controller, stage](OverlayResult<bool> done) -> QWidget* {
        ProgrammeManageController* c = controller.get();
        auto* content = new CreateClassContent(controller, stage);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("publish-class-cancel"));
        auto* publish = new QMButton(QStringLiteral("Publish"), {});
        publish->setObjectName(QStringLiteral("publish-class-confirm"));
        auto* box = new ProgrammeDialogBox(QStringLiteral("publish-class-dialog"),
            QStringLiteral("Publish a class"), content, {cancel, publish}, publish, kStagesDialogWidth);
        QPointer<CreateClassContent> held(content);
        QPointer<ProgrammeDialogBox> guard(box);
        publish->setOnPressed([controller, held, guard, done] {
            if (held && held->canPublish())
                controller->launch(stagesPublish(controller.get(), held, guard, done));
        });
        auto ready = std::make_shared<Rx<int>>(0);
        content->setOnReady([ready] { ready->set(ready->peek() + 1); });
        bindButtonState(
            publish,
            [held, ready] {
                (void)(*ready)();
                return held && held->canPublish();
            },
            [c] { return c->creatingClass(); });
        QObject::connect(content->nameField(), &QMTextField::submitted, publish, [publish] {
            if (publish->isEnabled()) publish->click();
        });
        QObject::connect(content->sessionField(), &QMTextField::submitted, publish, [publish] {
            if (publish->isEnabled()) publish->click();
        });
        controller->launch(stagesLoadPlaces(c, held));
        return box;
    });
    const std::optional<bool> published = co_await std::move(shown);
    co_return published.value_or(false);
}

QCoro::Task<bool> showEditStageClassDialog(std::shared_ptr<ProgrammeManageController> controller,
                                           qm::api::ProgrammeClassDto klass)
{
    auto shown = showDialog<bool>([controller, klass](OverlayResult<bool> done) -> QWidget* {
        ProgrammeManageController* c = controller.get();
        auto* content = new QWidget;
        auto* name = new QMTextField(QStringLiteral("Class name"));
        name->lineEdit()->setObjectName(QStringLiteral("edit-class-name"));
        name->setText(klass.title.value_or(QString()));
        auto* session = new QMTextField(QStringLiteral("Session"), QStringLiteral("e.g. 2026/2027"));
        session->lineEdit()->setObjectName(QStringLiteral("edit-class-session"));
        session->setText(klass.academicPeriod.value_or(QString()));
        auto* active = new QMSwitchRow(QStringLiteral("Open for joining"), QStringLiteral("Inactive classes are listed but nobody can join."));
        active->setObjectName(QStringLiteral("edit-class-active"));
        active->setCheckable(true);
        active->setChecked(klass.status.value_or(QString()) != QLatin1String("INACTIVE"));
        auto* archived = new QMSwitchRow(
            QStringLiteral("Archived"), QStringLiteral("Archived classes disappear from the Join tree."));
        archived->setObjectName(QStringLiteral("edit-class-archived"));
        archived->setCheckable(true);
        archived->setChecked(klass.archived.value_or(false));
        auto* column = layout::Column{name, session, active, archived}.spacing(Space::s).attachTo(content);
        const bool deletable = klass.canDelete.value_or(false);
        if (!deletable && klass.studentCount.value_or(0) > 0) {
            auto* hint = directoryPlain(
                QStringLiteral("Students have joined, so this class can be archived but not deleted."),
                               directoryBodySecondary());
            hint->setObjectName(QStringLiteral("edit-class-archive-hint"));
            column->addWidget(hint);
        }
        std::vector<QMButton*> buttons;
        QMButton* remove = nullptr;
        if (deletable) {
            remove = new QMButton(
                QStringLiteral("Delete class"),
                               [controller, klass, done] {
                                   controller->launch(stagesAskDelete(controller, klass, done));
                               },
                               QMButtonVariant::text);
            remove->setDestructive(true);
            remove->setObjectName(QStringLiteral("edit-class-delete"));
            bindEnabled(remove, [c] { return !c->deletingClass(); });
        }
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("edit-class-cancel"));
        buttons.push_back(cancel);
        auto* save = new QMButton(QStringLiteral("Save"), {});
        save->setObjectName(QStringLiteral("edit-class-save"));
        buttons.push_back(save);
        auto* box = new ProgrammeDialogBox(QStringLiteral("edit-class-dialog"), QStringLiteral("Edit class"), content,
                                           buttons, save, kStagesDialogWidth, remove);
        QPointer<ProgrammeDialogBox> guard(box);
        save->setOnPressed([controller, klass, name, session, active, archived, guard, done] {
            controller->launch(stagesSaveClass(controller.get(), klass, session->text(), active->isChecked(),
                                               archived->isChecked(), name->text(), guard, done));
        });
        bindButtonState(
            save, [] { return true; }, [c] { return c->savingClass(); });
        QObject::connect(name, &QMTextField::submitted, save, [save] {
            if (save->isEnabled()) save->click();
        });
        QObject::connect(session, &QMTextField::submitted, save, [save] {
            if (save->isEnabled()) save->click();
        });
        return box;
    });
    const std::optional<bool> saved = co_await std::move(shown);
    co_return saved.value_or(false);
}

QWidget* programmeStagesCard(std::shared_ptr<ProgrammeManageController> controller)
{
    ProgrammeManageController* c = controller.get();
    StagesWeak weak = controller;
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("programme-stages"));
    QVBoxLayout* column = nullptr;
    QWidget* inner = stagesColumn(Space::s, &column);
    column->addWidget(directoryHeading(QStringLiteral("Stages")));
    column->addWidget(
        directoryPlain(QStringLiteral("A class offers ONE stage, and a student takes that stage’s subjects. "
                                                    "There is no programme-wide subject count for a degree."),
                                      directoryBodySecondary()));
    QVBoxLayout* tiles = nullptr;
    QWidget* tilesHolder = stagesColumn(Space::s, &tiles);
    column->addWidget(tilesHolder);
    auto* add =
        stagesTextButton(QStringLiteral("Add stage"), QMIconKind::add, QStringLiteral("stage-add"), [weak] {
            if (auto p = weak.lock()) detach(showAddStageDialog(p), QStringLiteral("adding a stage"));
        });
    bindEnabled(add, [c] { return !c->changingStage(); });
    column->addWidget(add, 0, Qt::AlignLeft);
    QVBoxLayout* requests = nullptr;
    QWidget* requestsHolder = stagesColumn(Space::xs, &requests);
    requestsHolder->setObjectName(QStringLiteral("stage-requests"));
    column->addWidget(requestsHolder);
    std::weak_ptr<ProgrammeManageController> keep = controller;
    autorun(tilesHolder, [tiles, c, keep] {
        const auto& list = c->stages();
        (void)c->stageClasses();
        (void)c->summary();
        clearLayout(tiles);
        auto held = keep.lock();
        if (!held) return;
        for (const auto& stage : list)
            tiles->addWidget(stageTile(held, stage));
    });
    autorun(requestsHolder, [requests, requestsHolder, c] {
        const auto& list = c->stageRequests();
        clearLayout(requests);
        requestsHolder->setVisible(!list.empty());
        if (list.empty()) return;
        requests->addWidget(directoryDivider());
        requests->addWidget(directoryHeading(QStringLiteral("Students asked for these stages")));
        requests->addWidget(directoryPlain(
            QStringLiteral("No stage matches what they asked for. Add the stage, then publish its class."),
                           directoryBodySecondary()));
        int index = 0;
        for (const auto& request : list) {
            auto* row = new QWidget;
            row->setObjectName(QStringLiteral("stage-request-") + QString::number(index++));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(directoryPlain(stageRequestText(request), directoryBody()), 1);
            line->addWidget(directoryPlain(stageRequestSupporters(request), stagesMuted()));
            requests->addWidget(row);
        }
    });
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directoryCard(inner));
    bindVisible(card, [c] { return !c->stages().empty(); });
    return card;
}

} // namespace qm
