#include "app/core/platform/camera_picker.h"

#include "app/core/platform/camera_sheet.h"
#include "platform/state/failure_text.h"
#include "platform/state/overlays.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcCamera, "qm.camera", QtInfoMsg)
} // namespace

// Sets a flag for as long as it lives: the camera sheet's "open" mark, cleared however the
// coroutine that holds it ends. Outside the anonymous namespace: a coroutine's frame holds it.
class CameraSheetOpenMark
{
public:
    explicit CameraSheetOpenMark(bool& flag) : _flag(flag) { _flag = true; }
    ~CameraSheetOpenMark() { _flag = false; }
    CameraSheetOpenMark(const CameraSheetOpenMark&) = delete;
    CameraSheetOpenMark& operator=(const CameraSheetOpenMark&) = delete;

private:
    bool& _flag;
};

SheetCameraPicker::SheetCameraPicker(std::function<std::unique_ptr<CameraSource>()> makeSource)
    : _makeSource(std::move(makeSource))
{}

SheetCameraPicker::~SheetCameraPicker() = default;

CameraSource* SheetCameraPicker::source()
{
    if (_asked) return _source.get();
    _asked = true;
    if (_makeSource) _source = _makeSource();
    if (!_source) return nullptr;
    _source->watchDevices([this] { _devices.set(_source->devices()); });
    _devices.set(_source->devices());
    return _source.get();
}

const Observable<bool>& SheetCameraPicker::cameraPresent()
{
    source();
    return _present;
}

QSize SheetCameraPicker::resolutionFor(const std::vector<QSize>& offered)
{
    const auto pixels = [](const QSize& s) { return qint64(s.width()) * s.height(); };
    std::optional<QSize> best;
    std::optional<QSize> smallest;
    for (const QSize& size : offered) {
        if (size.isEmpty()) continue;
        if (!smallest || pixels(size) < pixels(*smallest)) smallest = size;
        if (size.width() > kLongestSide || size.height() > kLongestSide) continue;
        // Of two as large, the wider one (a landscape camera offering 1200 × 1600 and 1600 × 1200).
        if (!best || pixels(size) > pixels(*best) ||
            (pixels(size) == pixels(*best) && size.width() > best->width()))
            best = size;
    }
    if (best) return *best;
    return smallest.value_or(QSize());
}

QByteArray SheetCameraPicker::encodePhoto(const QImage& photo)
{
    if (photo.isNull()) return {};
    QImage image = photo;
    if (std::max(image.width(), image.height()) > kLongestSide)
        image = image.scaled(kLongestSide, kLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) return {};
    return out;
}

QCoro::Task<std::optional<QByteArray>> SheetCameraPicker::takePhoto()
{
    CameraSource* cameras = source();
    // One camera sheet at a time: the camera can serve one stream.
    if (!cameras || _sheetOpen) co_return std::nullopt;
    std::optional<CameraSheet::Answer> answer;
    {
        CameraSheetOpenMark open(_sheetOpen);
        Observable<std::vector<CameraDevice>>* devices = &_devices;
        auto shown = showBottomSheet<CameraSheet::Answer>(
            [cameras, devices](OverlayResult<CameraSheet::Answer> done) -> QWidget* {
                return new CameraSheet(*cameras, *devices, [done](std::optional<CameraSheet::Answer> result) {
                    if (result) {
                        done.finish(std::move(*result));
                    } else {
                        done.dismiss();
                    }
                });
            });
        answer = co_await std::move(shown);
    }
    if (!answer) co_return std::nullopt;
    if (!answer->failure.isEmpty()) {
        const QByteArray reason = answer->failure.toUtf8();
        logFailure(lcCamera(), QtWarningMsg, "The camera could not take a photo:", reason.constData());
        throw CameraError(reason.toStdString());
    }
    // Scaling and encoding a large frame would hold the window: they run on a worker.
    auto encoding = QtConcurrent::run([photo = answer->photo] { return encodePhoto(photo); });
    QByteArray bytes = co_await std::move(encoding);
    if (bytes.isEmpty()) throw CameraError("The photo could not be encoded.");
    co_return bytes;
}

} // namespace qm
