#include "app/core/platform/qt_camera_source.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QElapsedTimer>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace qm {

namespace {

CameraDevice describe(const QCameraDevice& camera)
{
    CameraDevice device;
    device.id = QString::fromUtf8(camera.id());
    device.name = camera.description();
    device.isDefault = camera.isDefault();
    for (const QCameraFormat& format : camera.videoFormats()) {
        const QSize size = format.resolution();
        if (std::find(device.resolutions.begin(), device.resolutions.end(), size) == device.resolutions.end())
            device.resolutions.push_back(size);
    }
    return device;
}

// Of the formats of this size, the one with the highest frame rate; none of this size: a null format.
QCameraFormat formatFor(const QCameraDevice& camera, QSize resolution)
{
    QCameraFormat best;
    for (const QCameraFormat& format : camera.videoFormats()) {
        if (format.resolution() != resolution) continue;
        if (best.isNull() || format.maxFrameRate() > best.maxFrameRate()) best = format;
    }
    return best;
}

// Calls one of a stream's events through a copy: the stream may be destroyed inside it.
template <class Event, class... Args>
void deliver(const Event& event, const Args&... args)
{
    if (!event) return;
    const auto copy = event;
    copy(args...);
}

// A camera unplugged between the list and the open: it fails on the next turn of the event loop.
class GoneStream final : public CameraStream
{
public:
    explicit GoneStream(Events events) : _events(std::move(events))
    {
        QTimer::singleShot(0, &_context,
                           [this] { deliver(_events.failed, QStringLiteral("the camera is gone")); });
    }
    void capture() override {}

private:
    Events _events;
    QObject _context;
};

class QtCameraStream final : public CameraStream
{
public:
    QtCameraStream(const QCameraDevice& device, QSize resolution, Events events)
        : _events(std::move(events)), _camera(device)
    {
        if (const QCameraFormat format = formatFor(device, resolution); !format.isNull())
            _camera.setCameraFormat(format);
        _capture.setFileFormat(QImageCapture::JPEG);
        _capture.setQuality(QImageCapture::HighQuality);
        _session.setCamera(&_camera);
        _session.setImageCapture(&_capture);
        _session.setVideoSink(&_sink);

        // Every answer goes through the event loop, so none arrives inside the call that asked.
        QObject::connect(&_sink, &QVideoSink::videoFrameChanged, &_context,
                         [this](const QVideoFrame& frame) { onFrame(frame); });
        QObject::connect(
            &_camera, &QCamera::errorOccurred, &_context,
            [this](QCamera::Error error, const QString& text) {
                if (error != QCamera::NoError) fail(QStringLiteral("camera: ") + text);
            },
            Qt::QueuedConnection);
        QObject::connect(
            &_capture, &QImageCapture::imageCaptured, &_context,
            [this](int, const QImage& photo) { answer(photo); }, Qt::QueuedConnection);
        QObject::connect(
            &_capture, &QImageCapture::errorOccurred, &_context,
            [this](int, QImageCapture::Error, const QString& text) {
                // The newest frame stands in for a capture that did not work.
                if (!_capturing) return;
                if (const QImage newest = _latestFrame.toImage(); !newest.isNull()) {
                    answer(newest);
                } else {
                    fail(QStringLiteral("capture: ") + text);
                }
            },
            Qt::QueuedConnection);
        _firstFrame.setSingleShot(true);
        _firstFrame.setInterval(QtCameraSource::kFirstFrameMs);
        QObject::connect(&_firstFrame, &QTimer::timeout, &_context,
                         [this] { fail(QStringLiteral("the camera sent no picture")); });
        _firstFrame.start();
        _camera.start();
    }

    ~QtCameraStream() override
    {
        _context.disconnect();
        QObject::disconnect(&_sink, nullptr, &_context, nullptr);
        _camera.stop();
    }

    void capture() override
    {
        if (_capturing) return;
        _capturing = true;
        if (_capture.isAvailable() && _capture.isReadyForCapture() && _capture.capture() >= 0) return;
        // No image capture here: the newest frame, on the next turn of the event loop.
        QTimer::singleShot(0, &_context, [this] {
            if (const QImage newest = _latestFrame.toImage(); !newest.isNull()) {
                answer(newest);
            } else {
                fail(QStringLiteral("the camera is not ready for a photo"));
            }
        });
    }

private:
    void onFrame(const QVideoFrame& frame)
    {
        if (!frame.isValid()) return;
        _firstFrame.stop();
        _latestFrame = frame;
        // Converting a frame costs; the preview needs no more than about 30 a second.
        if (_sinceShown.isValid() && _sinceShown.elapsed() < QtCameraSource::kFrameIntervalMs) return;
        _sinceShown.start();
        const QImage image = frame.toImage();
        if (!image.isNull()) deliver(_events.frame, image);
    }

    void answer(const QImage& photo)
    {
        if (!_capturing) return;
        _capturing = false;
        deliver(_events.captured, photo);
    }

    void fail(const QString& reason)
    {
        if (_failed) return;
        _failed = true;
        _firstFrame.stop();
        deliver(_events.failed, reason);
    }

    Events _events;
    QObject _context;
    QCamera _camera;
    QImageCapture _capture;
    QVideoSink _sink;
    QMediaCaptureSession _session; // after what it holds: it goes first
    QTimer _firstFrame;
    QElapsedTimer _sinceShown;
    QVideoFrame _latestFrame;
    bool _capturing = false;
    bool _failed = false;
};

} // namespace

QtCameraSource::QtCameraSource()
    : _context(std::make_unique<QObject>()), _media(std::make_unique<QMediaDevices>())
{}

QtCameraSource::~QtCameraSource() = default;

std::vector<CameraDevice> QtCameraSource::devices() const
{
    std::vector<CameraDevice> out;
    for (const QCameraDevice& camera : QMediaDevices::videoInputs())
        out.push_back(describe(camera));
    std::stable_partition(out.begin(), out.end(), [](const CameraDevice& d) { return d.isDefault; });
    return out;
}

void QtCameraSource::watchDevices(std::function<void()> changed)
{
    QObject::disconnect(_media.get(), &QMediaDevices::videoInputsChanged, _context.get(), nullptr);
    if (!changed) return;
    QObject::connect(_media.get(), &QMediaDevices::videoInputsChanged, _context.get(), std::move(changed),
                     Qt::QueuedConnection);
}

std::unique_ptr<CameraStream> QtCameraSource::open(const QString& deviceId, QSize resolution,
                                                   CameraStream::Events events)
{
    for (const QCameraDevice& camera : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(camera.id()) == deviceId)
            return std::make_unique<QtCameraStream>(camera, resolution, std::move(events));
    }
    return std::make_unique<GoneStream>(std::move(events));
}

} // namespace qm

// The module's entry point (camera_source.h, kCameraSourceSymbol).
extern "C" Q_DECL_EXPORT qm::CameraSource* qmNewCameraSource() { return new qm::QtCameraSource; }
