#pragma once
// ResourceUploadController: the work behind the "Add Resource" sheet. It adds one resource to a
// space, optionally attached to a course, module, subtopic or knowledge point: a file (in
// resumable parts when that service is given, falling back to one shot when the server refuses
// parts), a link or a note.
//
//   auto c = std::make_shared<ResourceUploadController>(deps, target);
//   c->launch(c->pickFile());
//   c->launch(c->uploadPickedFile(u"Week 3 notes"_s));   // status, progress, then created
//
// Every operation reports its failures through `error` (and `status` failed), never by throwing.
// A link must be an http or https address with a host, else "Enter a web address (https://…)"
// and nothing is sent. A picked file stays on disk: in parts it is read one part at a time as
// each part is sent (the server sets the part size and count, and refuses what it will not keep);
// in one shot it is read whole, off the UI thread, and only up to oneShotLimitBytes, above which
// it is refused with tooLargeForOneShot before anything is sent. Closing pauses a running upload
// in parts, so the same file to the same place continues later. UI thread only.
#include "app/core/platform/file_picker_adapter.h"
#include "app/core/resources/upload_models.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "widgets/device_handover.h"

#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ResourceService;
class ResumableUploadService;
class UploadRun;

enum class ResourceUploadStatus {
    idle,
    picking,
    hashing,
    uploading,
    waitingForConnection,
    completing,
    cancelling,
    done,
    failed
};

class ResourceUploadController : public Controller
{
    Q_OBJECT
public:
    static inline const QString noFileMessage = QStringLiteral("Choose a file first.");
    static inline const QString badLinkMessage = QStringLiteral("Enter a web address (https://\u2026)");
    // The largest file sent in one shot, which holds it whole in memory.
    static constexpr qint64 oneShotLimitBytes = qint64(200) * 1024 * 1024;
    // Why a file of `bytes` is refused in one shot: "This file is too large to upload in one
    // piece (3.2 GB; the limit is 200 MB)."
    static QString tooLargeForOneShot(qint64 bytes);

    struct Deps
    {
        std::shared_ptr<ResourceService> resources{};
        std::shared_ptr<ResumableUploadService> resumable{}; // none: every file in one shot
        std::shared_ptr<FilePickerAdapter> picker{};
        bool slideReaderEnabled = false;
    };
    struct Target
    {
        QString spaceId;
        std::optional<QString> groupId{};
        std::optional<QString> attachedNodeType{};
        std::optional<QString> attachedNodeId{};
        std::optional<QString> attachedNodeLabel{};
    };

    ResourceUploadController(Deps deps, Target target);
    ~ResourceUploadController() override;

    const QString spaceId;
    const std::optional<QString> groupId;
    const bool slideReaderEnabled;
    bool hasResumable() const { return bool(_deps.resumable); }

    Rx<std::optional<QString>> attachedNodeType;
    Rx<std::optional<QString>> attachedNodeId;
    Rx<std::optional<QString>> attachedNodeLabel;
    Rx<QString> sourceType{QStringLiteral("OTHER")};
    Rx<std::optional<qint64>> examYear;
    Rx<std::optional<QString>> examLabel;
    Rx<ResourceUploadStatus> status{ResourceUploadStatus::idle};
    Rx<std::optional<double>> progress;
    Rx<std::optional<QString>> error;
    Rx<std::optional<QString>> pickedFileName;
    Rx<std::optional<qm::api::ResourceDetail>> created;
    Rx<qint64> sentBytes{0};
    Rx<qint64> totalBytes{0};
    Rx<bool> resumed{false};
    Rx<bool> deduplicated{false};
    Rx<bool> oneShotFallback{false};
    Rx<bool> needsPdfNotice{false};

    static bool isBusy(ResourceUploadStatus status);
    static bool isPdf(const PickedResourceFile& file);
    static bool isConvertible(const PickedResourceFile& file);
    // An http or https address with a host.
    static bool isWebAddress(const QString& text);
    // "3.2" for 3.2 MiB; "0" for nothing; one decimal, a trailing ".0" dropped.
    static QString megabytes(qint64 bytes);
    // The words above the progress bar for the current state.
    QString progressLabel() const;
    const std::optional<PickedResourceFile>& pickedFile() const { return _picked; }

    void setSourceType(const QString& type);
    void setAttachment(const QString& label, const QString& nodeId, const QString& nodeType);

    [[nodiscard]] Job<> pickFile();
    [[nodiscard]] Job<> chooseAnotherFile();
    [[nodiscard]] Job<> uploadPickedFile(QString title);
    [[nodiscard]] Job<> createLinkOrNote(QString resourceType, QString title, std::optional<QString> body,
                                         std::optional<QString> url);
    [[nodiscard]] Job<> cancelUpload();
    // Picks a file, then, while the PDF notice is due, asks through `notice` (true: choose
    // another file; anything else: keep this one).
    [[nodiscard]] Job<> chooseFileWithNotice(ConfirmDialogRunner notice);
    static ConfirmDialogRequest pdfNotice(bool convertible);

    void onClose() override;

private:
    // True when the file was handled, false when the server refused uploads in parts.
    [[nodiscard]] Job<bool> uploadInParts(QString title);
    [[nodiscard]] Job<> uploadOneShot(QString title);
    void fail(std::exception_ptr failure);

    Deps _deps;
    std::optional<PickedResourceFile> _picked;
    std::shared_ptr<UploadRun> _activeRun;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace qm
