#include "app/features/programme_admin/views/programme_manage_view.h"

#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/retry_state.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/programme_admin/controllers/programme_manage_controller.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/programme_dialog.h"
#include "app/features/programme_admin/widgets/programme_stages_card.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

using ManageWeak = std::weak_ptr<ProgrammeManageController>;

constexpr qreal kManageIconSize = 20;
constexpr int kManageSwitchInset = 12;

QWidget* manageColumn(Space gap, QVBoxLayout** out)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    *out = column;
    return holder;
}

QMButton* manageButton(const QString& label, const QString& key, std::function<void()> press,
                       QMButtonVariant variant = QMButtonVariant::secondary)
{
    auto* button = new QMButton(label, std::move(press), variant);
    if (!key.isEmpty()) button->setObjectName(key);
    return button;
}

// A numbered step: the mark, "Step n · title", the done or pending line, then the body.
QWidget* manageStepCard(const QString& key, int number, const QString& title, std::function<bool()> done,
                        QString doneLine, std::function<QString()> pendingLine, bool bodyStaysWhenDone,
                        QWidget* body)
{
    QVBoxLayout* column = nullptr;
    QWidget* inner = manageColumn(Space::xs, &column);
    auto* mark = new QMIconView(QMIconKind::radioEmpty, kManageIconSize,
                                [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
    auto* heading = directoryPlain(QStringLiteral("Step ") + QString::number(number) +
                                                  QStringLiteral(" · ") + title, directoryTitle());
    auto* header = new QHBoxLayout;
    header->setSpacing(px(Space::s));
    header->addWidget(mark, 0, Qt::AlignVCenter);
    header->addWidget(heading, 1);
    column->addLayout(header);
    auto* line = directoryPlain(QString(), directoryBodySecondary());
    line->setObjectName(key + QStringLiteral("-line"));
    column->addWidget(line);
    if (body) column->addWidget(body);
    autorun(inner, [mark, line, body, done, doneLine, pendingLine, bodyStaysWhenDone] {
        const bool isDone = done();
        mark->setKind(isDone ? QMIconKind::checkCircleFilled : QMIconKind::radioEmpty);
        if (isDone)
            mark->setColor(kProgrammeGreen);
        else
            mark->setColor([](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
        line->setText(isDone ? doneLine : pendingLine());
        line->setStyleOf(isDone ? directoryColoured(kProgrammeGreen) : directoryBodySecondary());
        if (body) body->setVisible(!isDone || bodyStaysWhenDone);
    });
    QMCard* card = directoryCard(inner);
    card->setObjectName(key);
    return card;
}

// A switch row whose value follows `value`; a click asks `change`.
QMSwitchRow* manageSwitch(const QString& title, const QString& key, std::function<bool()> value,
                          std::function<void(bool)> change, std::optional<QString> secondary = std::nullopt)
{
    auto* sw = new QMSwitchRow(title, std::move(secondary));
    sw->setObjectName(key);
    sw->setCheckable(true);
    QObject::connect(sw, &QAbstractButton::clicked, sw, [sw, change](bool wanted) {
        sw->setChecked(!wanted);
        change(wanted);
    });
    autorun(sw, [sw, value] {
        const bool on = value();
        if (sw->isChecked() != on) sw->setChecked(on);
    });
    return sw;
}

QCoro::Task<> manageAskPublish(std::shared_ptr<ProgrammeManageController> controller)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Publish cohort?");
    request.text =
        QStringLiteral("This can only be done once for this programme — there is no way to unpublish it "
                                  "afterwards. Students still cannot enrol until a licence is also granted.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Publish");
    auto asking = showConfirmDialog(request);
    const std::optional<bool> sure = co_await std::move(asking);
    if (sure.value_or(false)) controller->publishCohort();
}

QCoro::Task<> manageAskDelete(std::shared_ptr<ProgrammeManageController> controller)
{
    const auto& summary = controller->summary.peek();
    if (!summary) co_return;
    const QString text = summary->label() + QStringLiteral(" — ") + summary->title +
                                                           QStringLiteral(" will be deleted permanently.");
    auto shown = showDialog<bool>([text](OverlayResult<bool> done) -> QWidget* {
        auto* body = programmeDialogText(text, true);
        body->setObjectName(QStringLiteral("programme-delete-text"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.finish(false); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("programme-delete-cancel"));
        auto* remove = new QMButton(
            QStringLiteral("Delete"), [done] { done.finish(true); }, QMButtonVariant::text);
        remove->setDestructive(true);
        remove->setObjectName(QStringLiteral("programme-delete-confirm"));
        return new ProgrammeDialogBox(QStringLiteral("programme-delete-dialog"), QStringLiteral("Delete programme?"), body, {cancel, remove}, remove);
    });
    const std::optional<bool> sure = co_await std::move(shown);
    if (sure.value_or(false)) controller->deleteProgramme();
}

QString manageJoiningSubtitle(bool open, bool dark)
{
    const QColor colour =
        QColor::fromRgba(open ? (dark ? 0xFF5FD49A : 0xFF12663C) : (dark ? 0xFFF2C14E : 0xFF7A5600));
    const QString word = open ? QStringLiteral("Open: ") : QStringLiteral("Closed: ");
    const QString rest =
        open ? QStringLiteral("students can join it now.")
             : QStringLiteral("listed, but nobody new can join. Current students keep their seats.");
    return QStringLiteral("<span style=\"font-weight:600; color:%1\">%2</span>%3") .arg(
        colour.name(), word.toHtmlEscaped(), rest.toHtmlEscaped());
}

} // namespace

ProgrammeManageView::ProgrammeManageView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ProgrammeManageController>(route))
{
    setObjectName(QStringLiteral("programmeManageView"));
    ProgrammeManageController* c = _controller.get();
    ManageWeak weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("programme-manage"),
                                {.title = QStringLiteral("Manage Programme"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .names = {.view = QStringLiteral("programme-manage-page"),
                                           .loading = QStringLiteral("page-spinner"),
                                           .list = QStringLiteral("page-list"),
                                           .refresh = QStringLiteral("page-refresh")}},
                                this);
    QVBoxLayout* column = page->column();
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });

    auto* failed = retryState(
        QStringLiteral("programme-error"), [c] { return c->error().value_or(QString()); },
                       [weak] {
                           if (auto p = weak.lock()) p->load();
                       },
                       QStringLiteral("programme-retry"));
    bindVisible(failed, [c] { return c->error().has_value(); });
    column->addWidget(failed);
    auto* missing = new QMEmptyState(QStringLiteral("Programme not found."), QMIconKind::errorOutline);
    missing->setObjectName(QStringLiteral("programme-missing"));
    bindVisible(missing, [c] { return !c->error() && (!c->summary() || !c->status()); });
    column->addWidget(missing);

    QVBoxLayout* content = nullptr;
    QWidget* contentHolder = manageColumn(Space::s, &content);
    bindVisible(contentHolder, [c] { return !c->error() && c->summary() && c->status(); });
    column->addWidget(contentHolder);
    column->addStretch(1);

    auto* idLine = directoryPlain(QString(), directorySecondary());
    idLine->setObjectName(QStringLiteral("programme-id"));
    bindText(idLine, [c]() -> QString {
        return QStringLiteral("id: ") + (c->summary() ? c->summary()->programmeId : QString());
    });
    content->addWidget(idLine);

    // --- For directory verifiers: details, banner, steps, stages.
    QVBoxLayout* verifier = nullptr;
    QWidget* verifierHolder = manageColumn(Space::s, &verifier);
    verifierHolder->setObjectName(QStringLiteral("programme-verifier"));
    bindVisible(verifierHolder, [c] { return c->canEditProgramme(); });
    content->addWidget(verifierHolder);

    {
        QVBoxLayout* details = nullptr;
        QWidget* inner = manageColumn(Space::s, &details);
        details->addWidget(directoryHeading(QStringLiteral("Programme details")));
        auto* frozen = new QWidget;
        frozen->setObjectName(QStringLiteral("programme-frozen"));
        auto* frozenRow = new QHBoxLayout(frozen);
        frozenRow->setContentsMargins(0, 0, 0, 0);
        frozenRow->setSpacing(px(Space::s));
        frozenRow->addWidget(
            new QMIconView(QMIconKind::lock, kManageIconSize,
                           [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
            0, Qt::AlignTop);
        frozenRow->addWidget(directoryPlain(
            QStringLiteral("A class is already offering this programme, so its code and edition are "
                                          "frozen — changing them now would shift the syllabus underneath students "
                                          "mid-cycle. Title and the required-subject count stay editable."),
                           directoryBodySecondary()),
            1);
        bindVisible(frozen, [c] { return c->summary() && c->summary()->offered; });
        details->addWidget(frozen);
        _code = new QMTextField(QStringLiteral("Code"));
        _code->lineEdit()->setObjectName(QStringLiteral("programme-code"));
        _edition = new QMTextField(QStringLiteral("Edition"));
        _edition->lineEdit()->setObjectName(QStringLiteral("programme-edition"));
        _title = new QMTextField(QStringLiteral("Title"));
        _title->lineEdit()->setObjectName(QStringLiteral("programme-title"));
        QMTextField* code = _code;
        QMTextField* edition = _edition;
        autorun(code, [code, edition, c] {
            const bool offered = c->summary() && c->summary()->offered;
            code->setEnabledState(!offered);
            edition->setEnabledState(!offered);
        });
        details->addWidget(_code);
        details->addWidget(_edition);
        details->addWidget(_title);
        auto* stagedLine = directoryPlain(
            QStringLiteral("Subjects belong to this degree’s stages, so there is no programme-wide count."),
                           directoryBodySecondary());
        stagedLine->setObjectName(QStringLiteral("programme-staged-count"));
        bindVisible(stagedLine, [c] { return c->isStaged(); });
        details->addWidget(stagedLine);
        _count = new QMTextField(QStringLiteral("Subjects a candidate must pick"));
        _count->lineEdit()->setObjectName(QStringLiteral("programme-count"));
        _count->setKeyboardType(Qt::ImhDigitsOnly);
        bindVisible(_count, [c] { return !c->isStaged(); });
        details->addWidget(_count);
        auto* detailsError = new QMLabel(QString(), [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withColor(t.colorScheme.error);
        });
        detailsError->setTextFormat(Qt::PlainText);
        detailsError->setWordWrap(true);
        detailsError->setObjectName(QStringLiteral("programme-details-error"));
        bindText(detailsError, [c] { return c->detailsError().value_or(QString()); });
        bindVisible(detailsError, [c] { return c->detailsError().has_value(); });
        details->addWidget(detailsError);
        QMTextField* title = _title;
        QMTextField* count = _count;
        auto save = [weak, code, edition, count, title] {
            auto p = weak.lock();
            if (!p) return;
            const bool offered = p->summary.peek() && p->summary.peek()->offered;
            p->updateDetails(offered ? std::nullopt : std::optional<QString>(code->text()),
                             offered ? std::nullopt : std::optional<QString>(edition->text()), count->text(),
                             title->text());
        };
        auto* saveButton =
            manageButton(QStringLiteral("Save details"), QStringLiteral("programme-save-details"), save);
        bindButtonState(
            saveButton, [] { return true; }, [c] { return c->savingDetails(); });
        for (QMTextField* field : {code, edition, title, count})
            QObject::connect(field, &QMTextField::submitted, saveButton, [save] { save(); });
        details->addWidget(saveButton, 0, Qt::AlignLeft);
        QMCard* card = directoryCard(inner);
        card->setObjectName(QStringLiteral("programme-details"));
        verifier->addWidget(card);
    }

    // The visibility banner.
    {
        auto* banner = new QWidget;
        banner->setObjectName(QStringLiteral("programme-banner"));
        auto* row = new QHBoxLayout(banner);
        row->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
        row->setSpacing(px(Space::s));
        auto* icon = new QMIconView(QMIconKind::warning, kManageIconSize, kProgrammeAmber);
        auto* text = directoryPlain(QString(), cautionStyle(directoryColoured(kProgrammeAmber)));
        text->setObjectName(QStringLiteral("programme-banner-text"));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        autorun(banner, [icon, text, c] {
            const auto& status = c->status();
            if (!status) return;
            const bool live = status->visibleToStudents;
            const QColor colour = live ? kProgrammeGreen : kProgrammeAmber;
            icon->setKind(live ? QMIconKind::checkCircle : QMIconKind::warning);
            icon->setColor(colour);
            // A warning's words in the caution text colour; the bright amber is the icon's.
            text->setStyleOf(live ? directoryColoured(colour) : cautionStyle(directoryColoured(colour)));
            text->setText(visibilityBannerText(*status));
        });
        verifier->addWidget(banner);
    }

    // Step 1, the platform cohort.
    {
        auto* stagedBody = directoryPlain(QStringLiteral("A cohort is one class for the whole programme. A degree is taught one stage at a time, so "
                           "its institution creates a class per stage instead — \"100L Semester 1 2026\"."),
            directoryBodySecondary());
        QWidget* staged = manageStepCard(
            QStringLiteral("programme-step-cohort-staged"), 1,
                           QStringLiteral("Platform cohort"), [] { return true; },
                                          QStringLiteral("Not applicable to a degree"),
                                                         [] { return QString(); }, true, stagedBody);
        bindVisible(staged, [c] { return c->isStaged(); });
        verifier->addWidget(staged);
        auto* publish = manageButton(
            QStringLiteral("Publish cohort"),
                           QStringLiteral("programme-publish"),
                                          [weak] {
                                              if (auto p = weak.lock())
                                                  detach(manageAskPublish(p),
                                                         QStringLiteral("publishing a cohort"));
                                          },
                                          QMButtonVariant::primary);
        bindButtonState(
            publish, [] { return true; }, [c] { return c->publishing(); });
        auto* publishHolder = new QWidget;
        auto* publishRow = new QHBoxLayout(publishHolder);
        publishRow->setContentsMargins(0, 0, 0, 0);
        publishRow->addWidget(publish);
        publishRow->addStretch(1);
        QWidget* exam = manageStepCard(
            QStringLiteral("programme-step-cohort"), 1,
                           QStringLiteral("Platform cohort"),
                                          [c] { return c->status() && c->status()->cohortPublished; },
                                          QStringLiteral("Published"),
                                                         [] {
                                                             return QStringLiteral("Not published — students have nowhere to enrol. This can only be done once per "
                                      "programme; there is no unpublish.");
                                                         },
                                                         false, publishHolder);
        bindVisible(exam, [c] { return !c->isStaged(); });
        verifier->addWidget(exam);
    }

    // Step 2, the content licence.
    {
        QVBoxLayout* body = nullptr;
        QWidget* bodyHolder = manageColumn(Space::s, &body);
        _attribution = new QMTextField(QStringLiteral("Attribution text (optional)"));
        _attribution->lineEdit()->setObjectName(QStringLiteral("licence-attribution"));
        _licenceRef = new QMTextField(QStringLiteral("Licence reference (optional)"));
        _licenceRef->lineEdit()->setObjectName(QStringLiteral("licence-ref"));
        for (QMTextField* field : {_attribution, _licenceRef})
            QObject::connect(field->lineEdit(), &QLineEdit::textEdited, this,
                             [this] { _licenceEdited = true; });
        body->addWidget(_attribution);
        body->addWidget(_licenceRef);
        body->addWidget(manageSwitch(
            QStringLiteral("Verbatim reuse allowed"),
                           QStringLiteral("licence-verbatim"), [c] { return c->verbatimAllowed(); },
                                          [c](bool on) { c->verbatimAllowed.set(on); }));
        body->addWidget(manageSwitch(
            QStringLiteral("Attribution required"),
                           QStringLiteral("licence-attribution-required"),
                                          [c] { return c->attributionRequired(); },
                                          [c](bool on) { c->attributionRequired.set(on); }));
        body->addWidget(manageSwitch(
            QStringLiteral("Ingest source papers"),
                           QStringLiteral("licence-ingest"), [c] { return c->ingestSourcePapers(); },
                                          [c](bool on) { c->ingestSourcePapers.set(on); }));
        QMTextField* attribution = _attribution;
        QMTextField* licenceRef = _licenceRef;
        auto grant = [weak, attribution, licenceRef] {
            if (auto p = weak.lock()) p->grantLicence(attribution->text(), licenceRef->text());
        };
        auto* grantButton =
            manageButton(QStringLiteral("Grant licence"), QStringLiteral("licence-grant"), grant,
                                                                         QMButtonVariant::primary);
        bindButtonState(
            grantButton, [] { return true; }, [c] { return c->granting(); });
        autorun(grantButton, [grantButton, c] {
            grantButton->setLabel(c->summary() && c->summary()->licenceActive
                                  ? QStringLiteral("Save licence terms")
                                  : QStringLiteral("Grant licence"));
        });
        for (QMTextField* field : {_attribution, _licenceRef})
            QObject::connect(field, &QMTextField::submitted, grantButton, [grant] { grant(); });
        body->addWidget(grantButton, 0, Qt::AlignLeft);
        verifier->addWidget(manageStepCard(
            QStringLiteral("programme-step-licence"), 2,
                QStringLiteral("Content licence"), [c] { return c->status() && c->status()->licenceActive; },
                    QStringLiteral("Licence active"),
                        [c] {
                            return c->status() && c->status()->cohortPublished
                                ? QStringLiteral("No active content licence. Grant one below to make this visible to "
                                            "students.")
                                : QStringLiteral("No active content licence. Publish the cohort too — a licence alone will "
                                            "not make this visible.");
                        },
                        true, bodyHolder));
    }

    verifier->addWidget(programmeStagesCard(_controller));

    // --- For everyone: the subjects.
    {
        QVBoxLayout* subjects = nullptr;
        QWidget* inner = manageColumn(Space::s, &subjects);
        subjects->addWidget(directoryHeading(QStringLiteral("Subjects & curation")));
        const bool verifies = c->canEditProgramme();
        auto* stagedText =
            directoryPlain(QStringLiteral("This programme has stages: each stage manages its own subjects "
                                                         "and curation, under Stages above."),
                                          directoryBodySecondary());
        stagedText->setObjectName(QStringLiteral("programme-subjects-staged"));
        bindVisible(stagedText, [c, verifies] { return verifies && c->isStaged(); });
        subjects->addWidget(stagedText);
        auto* examText =
            directoryPlain(QStringLiteral("Attach a curation (CX-D19) to narrow a subject's syllabus below "
                                                       "the whole library course."),
                                          directoryBodySecondary());
        auto* manage = manageButton(
            QStringLiteral("Manage subjects"), QStringLiteral("programme-manage-subjects"), [weak] {
                auto p = weak.lock();
                if (p && p->summary.peek())
                    p->open(Routes::adminProgrammeSubjectsPath(p->summary.peek()->programmeId));
            });
        for (QWidget* w : std::initializer_list<QWidget*>{examText, manage})
            bindVisible(w, [c, verifies] { return !(verifies && c->isStaged()); });
        subjects->addWidget(examText);
        subjects->addWidget(manage, 0, Qt::AlignLeft);

        // The platform class block.
        QVBoxLayout* platform = nullptr;
        QWidget* platformHolder = manageColumn(Space::s, &platform);
        platformHolder->setObjectName(QStringLiteral("platform-class"));
        bindVisible(platformHolder,
                    [c, verifies] { return verifies && c->platformClassSpaceId().has_value(); });
        QVBoxLayout* joining = nullptr;
        QWidget* joiningHolder = manageColumn(Space::xs, &joining);
        joiningHolder->setObjectName(QStringLiteral("platform-class-joining"));
        joining->addWidget(directoryDivider());
        joining->addWidget(directoryPlain(QStringLiteral("Platform class"), directorySecondary()));
        auto* classTitle = directoryPlain(QString(), directoryTitle());
        classTitle->setObjectName(QStringLiteral("platform-class-title"));
        bindText(classTitle,
                 [c] { return c->platformClassTitle().value_or(QStringLiteral("Platform class")); });
        joining->addWidget(classTitle);
        auto* openSwitch = manageSwitch(
            QStringLiteral("Open for joining"),
                           QStringLiteral("platform-class-open"),
                                          [c] { return c->platformClassOpen().value_or(false); },
                                          [c](bool on) { c->setPlatformClassOpen(on); });
        bindEnabled(openSwitch, [c] { return !c->togglingPlatformClass(); });
        joining->addWidget(openSwitch);
        auto* subtitle = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.bodySmall; });
        subtitle->setTextFormat(Qt::RichText);
        subtitle->setWordWrap(true);
        subtitle->setObjectName(QStringLiteral("platform-class-open-subtitle"));
        subtitle->setContentsMargins(kManageSwitchInset, 0, kManageSwitchInset,
                                     0); // under the switch row's title
        auto joiningText = [subtitle, c] {
            subtitle->setText(
                manageJoiningSubtitle(c->platformClassOpen.peek().value_or(false), activeTheme().isDark()));
        };
        autorun(subtitle, [joiningText, c] {
            (void)c->platformClassOpen();
            joiningText();
        });
        watchTheme(subtitle, joiningText);
        joining->addWidget(subtitle);
        bindVisible(joiningHolder, [c] { return c->platformClassOpen().has_value(); });
        platform->addWidget(joiningHolder);
        auto spaceButton = [weak](const QString& label, const QString& key, QString (*path)(const QString&)) {
            return manageButton(label, key, [weak, path] {
                auto p = weak.lock();
                if (p && p->platformClassSpaceId.peek()) p->open(path(*p->platformClassSpaceId.peek()));
            });
        };
        platform->addWidget(spaceButton(QStringLiteral("Platform class subject requirements"),
                                                       QStringLiteral("platform-class-subjects"),
                                                                      &Routes::classSubjectRequirementsPath),
                                        0, Qt::AlignLeft);
        platform->addWidget(spaceButton(QStringLiteral("Platform class content access"),
                                                       QStringLiteral("platform-class-entitlements"),
                                                                      &Routes::classEntitlementsPath),
                                        0, Qt::AlignLeft);
        platform->addWidget(
            spaceButton(QStringLiteral("Platform class invite links"),
                                       QStringLiteral("platform-class-invites"), &Routes::classInvitesPath),
                        0, Qt::AlignLeft);
        platform->addWidget(spaceButton(QStringLiteral("Platform class candidates"),
                                                       QStringLiteral("platform-class-candidates"),
                                                                      &Routes::classCandidatesPath),
                                        0, Qt::AlignLeft);
        {
            auto* notice = manageButton(QStringLiteral("Send notice to the platform class"),
                                                       QStringLiteral("platform-class-send-notice"), [weak] {
                                                           auto p = weak.lock();
                                                           if (p && p->platformClassSpaceId.peek())
                                                               p->sendNotice(*p->platformClassSpaceId.peek());
                                                       });
            platform->addWidget(notice, 0, Qt::AlignLeft);
            bindVisible(notice, [c] { return c->canSendNotices(); });
        }
        auto* tutors = manageButton(
            QStringLiteral("Platform class tutors"), QStringLiteral("platform-class-tutors"), [weak] {
                auto p = weak.lock();
                if (p && p->platformClassId.peek())
                    p->open(Routes::institutionClassTutorsPath(*p->platformClassId.peek()));
            });
        bindVisible(tutors, [c] { return c->platformClassId().has_value(); });
        platform->addWidget(tutors, 0, Qt::AlignLeft);
        subjects->addWidget(platformHolder);
        QMCard* card = directoryCard(inner);
        card->setObjectName(QStringLiteral("programme-subjects"));
        content->addWidget(card);
    }

    // --- The deletion card.
    {
        QVBoxLayout* deletion = nullptr;
        QWidget* inner = manageColumn(Space::s, &deletion);
        deletion->addWidget(directoryHeading(QStringLiteral("Delete programme")));
        auto* reason = directoryPlain(QString(), directoryBodySecondary());
        reason->setObjectName(QStringLiteral("programme-delete-reason"));
        bindText(reason, [c] {
            return c->deleteBlockedReason().value_or(
                QStringLiteral(
                "This programme has no stages, classes or students, so it can be deleted. This cannot be undone."));
        });
        deletion->addWidget(reason);
        auto* remove =
            manageButton(QStringLiteral("Delete programme"), QStringLiteral("programme-delete"), [weak] {
                if (auto p = weak.lock()) detach(manageAskDelete(p), QStringLiteral("deleting a programme"));
            });
        bindButtonState(
            remove, [c] { return c->canDelete(); }, [c] { return c->deleting(); });
        deletion->addWidget(remove, 0, Qt::AlignLeft);
        QMCard* card = directoryCard(inner);
        card->setObjectName(QStringLiteral("programme-delete-card"));
        bindVisible(card, [c] { return c->canEditProgramme(); });
        content->addWidget(card);
    }

    // The fields follow each new summary: the details only while empty, the licence terms unless
    // they were typed into since the last fill (so no save elsewhere wipes typed terms).
    autorun(this, [this, c] {
        (void)c->licenceSaves();
        _licenceEdited = false;
    });
    autorun(this, [this, c] {
        const auto& summary = c->summary();
        if (!summary) return;
        if (_code->text().isEmpty()) _code->setText(summary->code);
        if (_edition->text().isEmpty()) _edition->setText(summary->edition);
        if (_title->text().isEmpty()) _title->setText(summary->title);
        if (_count->text().isEmpty() && summary->subjectsRequiredCount)
            _count->setText(QString::number(*summary->subjectsRequiredCount));
        if (!_licenceEdited) {
            _attribution->setText(summary->licenceAttributionText.value_or(QString()));
            _licenceRef->setText(summary->licenceRef.value_or(QString()));
        }
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
