#include "app/features/my_space/upload/resource_upload_sheet.h"

#include "app/core/platform/file_picker_adapter.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/resources/resource_service.h"
#include "app/core/resources/resumable_upload_service.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/my_space/material_viewer_flag.h"
#include "app/core/shared_ui/node_attachment_picker.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcUploadSheet, "qm.myspace.uploadsheet", QtWarningMsg)

namespace {

const QString kUploadSheetTag = QStringLiteral("resource_upload_sheet");
constexpr int kUploadSheetWidth = 560;
constexpr int kUploadSheetMaxHeight = 600;

enum class UploadKind : int { file = 0, link = 1, note = 2 };

// "Change" on the location card: the picker, and a chosen location goes to the controller.
QCoro::Task<> uploadChangeLocation(std::weak_ptr<ResourceUploadController> weak, ServiceRegistry* registry)
{
    auto held = weak.lock();
    if (!held) co_return;
    auto asking = showNodeAttachmentPicker(registry, held->spaceId, held->groupId);
    held.reset();
    const std::optional<NodeAttachmentSelection> picked = co_await std::move(asking);
    if (!picked) co_return; // dismissed: nothing changes
    if (auto c = weak.lock()) c->setAttachment(picked->label, picked->nodeId, picked->nodeType);
}

QWidget* uploadSheet(std::shared_ptr<ResourceUploadController> controller,
                     OverlayResult<qm::api::ResourceDetail> done, ServiceRegistry* registry)
{
    ResourceUploadController* c = controller.get();
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("resource-upload-sheet"));
    sheet->setMinimumWidth(kUploadSheetWidth);

    auto* heading = spacesText(QStringLiteral("Add Resource"), spacesStyle::titleLarge());
    auto* location = spacesText(QString(), spacesStyle::bodyMedium());
    location->setObjectName(QStringLiteral("upload-location"));
    bindText(location,
             [c] { return c->attachedNodeLabel().value_or(QStringLiteral("No location selected")); });
    std::weak_ptr<ResourceUploadController> weakUpload = controller;
    auto* changeLocation = new QMButton(
        QStringLiteral("Change"),
                       [weakUpload, registry] {
                           detach(uploadChangeLocation(weakUpload, registry), lcUploadSheet(),
                                  QStringLiteral("the location picker"));
                       },
                       QMButtonVariant::text);
    changeLocation->setObjectName(QStringLiteral("upload-change-location"));
    auto* locationCard =
        spacesCard(layout::Row{spacesIcon(QMIconKind::folder), layout::Grow{location, 1}, changeLocation}
                       .spacing(Space::m)
                       .widget());

    auto* kind =
        new QMSegmented({{QStringLiteral("FILE"), QStringLiteral("File")},
                          {QStringLiteral("LINK"), QStringLiteral("Link")},
                           {QStringLiteral("NOTE"), QStringLiteral("Note")}}, QStringLiteral("upload-kind"));
    kind->setCurrent(QStringLiteral("FILE"));
    auto* title = new QMTextField(QStringLiteral("Title"));
    title->setObjectName(QStringLiteral("upload-title"));
    auto* source = new QMDropdown(QStringLiteral("Source type"));
    source->setObjectName(QStringLiteral("upload-source"));
    source->setOptions({{QStringLiteral("LECTURE"), QStringLiteral("Lecture")},
                         {QStringLiteral("PAST_PAPER"), QStringLiteral("Past paper")},
                          {QStringLiteral("TEXTBOOK"), QStringLiteral("Textbook")},
                           {QStringLiteral("OTHER"), QStringLiteral("Other")}});
    bindProperty(source, &QMDropdown::setCurrent, [c] { return c->sourceType(); });
    source->onChosen = [c](const QString& value) { c->setSourceType(value); };
    auto* year = new QMTextField(QStringLiteral("Exam year (optional)"));
    year->setObjectName(QStringLiteral("upload-exam-year"));
    year->setKeyboardType(Qt::ImhDigitsOnly);
    auto* label = new QMTextField(QStringLiteral("Exam label (optional)"));
    label->setObjectName(QStringLiteral("upload-exam-label"));
    auto* exam = layout::Row{layout::Grow{year, 1}, layout::Grow{label, 2}}.spacing(Space::m).widget();
    bindVisible(exam, [c] { return c->sourceType() == QLatin1String("PAST_PAPER"); });

    auto* tabs = new QStackedWidget;
    auto* fileName = spacesText(QString(), spacesStyle::bodyMedium());
    fileName->setObjectName(QStringLiteral("upload-file-name"));
    bindText(fileName, [c] { return c->pickedFileName().value_or(QStringLiteral("No file chosen")); });
    auto* choose = new QMButton(
        QStringLiteral("Choose file"),
                       [controller] {
                           controller->launch(
                               controller->chooseFileWithNotice([](ConfirmDialogRequest request) {
                                   return showConfirmDialog(std::move(request));
                               }));
                       },
                       QMButtonVariant::secondary);
    choose->setObjectName(QStringLiteral("upload-choose-file"));
    tabs->addWidget(layout::Column{fileName, layout::Row{choose, layout::Stretch{1}}.spacing(Space::none)}
                        .spacing(Space::s)
                        .widget());
    auto* url = new QMTextField(QStringLiteral("URL"));
    url->setObjectName(QStringLiteral("upload-url"));
    url->setKeyboardType(Qt::ImhUrlCharactersOnly);
    tabs->addWidget(layout::Column{url, layout::Stretch{1}}.spacing(Space::none).widget());
    auto* note = new QMTextField(QStringLiteral("Note text"));
    note->setObjectName(QStringLiteral("upload-note"));
    tabs->addWidget(layout::Column{note, layout::Stretch{1}}.spacing(Space::none).widget());
    kind->onChosen = [tabs](const QString& value) {
        tabs->setCurrentIndex(value == QLatin1String("LINK")   ? int(UploadKind::link)
                              : value == QLatin1String("NOTE") ? int(UploadKind::note)
                                                               : int(UploadKind::file));
    };
    tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto* error = spacesText(QString(), spacesStyle::errorSmall());
    error->setObjectName(QStringLiteral("upload-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    auto* progressLabel = spacesText(QString(), spacesStyle::bodySmallSecondary());
    progressLabel->setObjectName(QStringLiteral("upload-progress-label"));
    bindText(progressLabel, [c] { return c->progressLabel(); });
    auto* progress = new QMProgressBar(std::nullopt, std::nullopt, 6);
    progress->setObjectName(QStringLiteral("upload-progress"));
    bindProperty(progress, &QMProgressBar::setValue, [c] { return c->progress(); });
    auto* progressBlock = layout::Column{progressLabel, progress}.spacing(Space::xs).widget();
    bindVisible(progressBlock, [c] { return !c->error() && ResourceUploadController::isBusy(c->status()); });

    auto* cancel = new QMButton(
        QStringLiteral("Cancel upload"), [controller] { controller->launch(controller->cancelUpload()); },
                       QMButtonVariant::secondary);
    cancel->setObjectName(QStringLiteral("upload-cancel"));
    cancel->setFullWidth(true);
    bindVisible(cancel, [c] {
        const auto s = c->status();
        return c->hasResumable() && !c->oneShotFallback() &&
               (s == ResourceUploadStatus::hashing || s == ResourceUploadStatus::uploading ||
                s == ResourceUploadStatus::waitingForConnection);
    });

    auto* save = new QMButton(QStringLiteral("Save"), [controller, kind, title, year, label, url, note] {
        ResourceUploadController* self = controller.get();
        if (ResourceUploadController::isBusy(self->status.peek())) return;
        const QString name = title->text().trimmed();
        if (name.isEmpty()) return;
        if (self->sourceType.peek() == QLatin1String("PAST_PAPER")) {
            bool ok = false;
            const qint64 y = year->text().trimmed().toLongLong(&ok);
            self->examYear.set(ok ? std::optional<qint64>(y) : std::nullopt);
            const QString l = label->text().trimmed();
            self->examLabel.set(l.isEmpty() ? std::nullopt : std::optional<QString>(l));
        }
        const QString which = kind->current();
        if (which == QLatin1String("LINK"))
            self->launch(
                self->createLinkOrNote(QStringLiteral("LINK"), name, std::nullopt, url->text().trimmed()));
        else if (which == QLatin1String("NOTE"))
            self->launch(
                self->createLinkOrNote(QStringLiteral("NOTE"), name, note->text().trimmed(), std::nullopt));
        else
            self->launch(self->uploadPickedFile(name));
    });
    save->setObjectName(QStringLiteral("upload-save"));
    save->setFullWidth(true);
    bindProperty(save, &QMButton::setBusy, [c] { return ResourceUploadController::isBusy(c->status()); });

    // Closes with the resource once it exists.
    autorun(sheet, [c, done] {
        if (auto resource = c->created(); resource && c->status() == ResourceUploadStatus::done) {
            if (c->deduplicated.peek())
                showNotice(QStringLiteral("This file is already here, so nothing was uploaded."),
                                          NoticeKind::Info);
            done.finish(*resource);
        }
    });

    auto* content = new QWidget;
    auto* sourceBlock =
        layout::Column{spacesText(QStringLiteral("Source type"), spacesStyle::bodySmallSecondary()), source}
                           .spacing(Space::xxs)
                           .widget();
    layout::Column{heading, locationCard, kind,          title,  sourceBlock, exam,
                   tabs,    error,        progressBlock, cancel, save,        layout::Stretch{1}}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(content);
    auto* scroll = new QMFitScrollArea;
    scroll->setWidget(content);
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), kUploadSheetMaxHeight));
    layout::Column{scroll}.spacing(Space::none).margins(Space::xl, Space::l).attachTo(sheet);
    title->setFocus(Qt::OtherFocusReason);
    return sheet;
}

} // namespace

QCoro::Task<std::optional<qm::api::ResourceDetail>> showResourceUploadSheet(ServiceRegistry* registry,
                                                                            ResourceUploadTarget target)
{
    ServiceRegistry& services = registry ? *registry : ServiceRegistry::instance();
    ResourceUploadController::Deps deps;
    deps.resources = services.find<ResourceService>();
    if (featureEnabled(QStringLiteral("resumable_uploads"), &services) &&
                       services.isRegistered<ResumableUploadService>())
        deps.resumable = services.find<ResumableUploadService>();
    deps.picker = services.isRegistered<FilePickerAdapter>() ? services.find<FilePickerAdapter>()
                                                             : std::make_shared<FilePickerAdapter>();
    deps.slideReaderEnabled = slideReaderEnabled(&services);
    ResourceUploadController::Target where{target.spaceId, target.groupId, target.attachedNodeType,
                                           target.attachedNodeId, target.label};
    auto controller = services.put(
        std::make_shared<ResourceUploadController>(std::move(deps), std::move(where)), kUploadSheetTag);
    std::optional<qm::api::ResourceDetail> created;
    OverlayLayer* layer = OverlayLayer::current();
    if (layer) {
        auto shown = layer->showBottomSheet<qm::api::ResourceDetail>(
            [controller, registry = &services](OverlayResult<qm::api::ResourceDetail> done) -> QWidget* {
                return uploadSheet(controller, done, registry);
            });
        created = co_await std::move(shown);
    }
    // Leaving the sheet closes its controller (an upload in parts is paused).
    services.remove<ResourceUploadController>(kUploadSheetTag, true);
    co_return created;
}

} // namespace qm
