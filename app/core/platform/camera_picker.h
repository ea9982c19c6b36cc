#pragma once
// CameraPicker: takes a photo with the device's camera, the camera's side of the picture
// pickers (the file dialog for pictures is the other). The chat's pictures use it through
// ChatAttachmentService::Options::camera.
//
//   auto camera = std::make_shared<qm::SheetCameraPicker>([] { return qm::loadCameraSource(); });
//   camera->cameraPresent().value(lifetime, [](bool present) { ... });   // follows plug and unplug
//   std::optional<QByteArray> photo = co_await camera->takePhoto();      // none: cancelled
//
// SheetCameraPicker opens the camera sheet (camera_sheet.h) over the window: the live preview,
// "Take photo", then "Use photo" or "Retake", and Cancel. The photo comes back as a JPEG at
// quality kJpegQuality, at most kLongestSide pixels on its longer side, asked from the camera at
// the largest resolution at or under kLongestSide × kLongestSide it offers. A camera that is busy,
// refuses or stops fails takePhoto() with a CameraError (its reason is logged, not shown: the
// caller maps it to its own sentence). The source is made on the first question, so a start
// that never opens the picture chooser never loads the media library. UI thread only.
#include "app/core/platform/camera_source.h"
#include "platform/state/rx.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace qm {

// The camera could not take a photo (busy, refused, unplugged while in use).
class CameraError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CameraPicker
{
public:
    virtual ~CameraPicker() = default;
    // Whether the device has a camera now.
    virtual const Observable<bool>& cameraPresent() = 0;
    // The photo's bytes, or none when the person cancelled.
    [[nodiscard]] virtual QCoro::Task<std::optional<QByteArray>> takePhoto() = 0;
};

class SheetCameraPicker : public CameraPicker
{
public:
    static constexpr int kLongestSide = 1600;
    static constexpr int kJpegQuality = 80;

    // `makeSource` is asked once, on the first question; null from it: no camera support.
    explicit SheetCameraPicker(std::function<std::unique_ptr<CameraSource>()> makeSource);
    ~SheetCameraPicker() override;

    const Observable<bool>& cameraPresent() override;
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> takePhoto() override;

    // The resolution to ask of a camera offering these: the largest (by pixels) that fits in
    // kLongestSide × kLongestSide, else the smallest offered; empty when none is offered.
    static QSize resolutionFor(const std::vector<QSize>& offered);
    // The photo as it leaves the picker: at most kLongestSide on its longer side, JPEG at
    // kJpegQuality; empty for a null image.
    static QByteArray encodePhoto(const QImage& photo);

private:
    CameraSource* source();

    std::function<std::unique_ptr<CameraSource>()> _makeSource;
    std::unique_ptr<CameraSource> _source;
    bool _asked = false;
    bool _sheetOpen = false;
    Rx<std::vector<CameraDevice>> _devices;
    Computed<bool> _present{[this] { return !_devices().empty(); }};
};

} // namespace qm
