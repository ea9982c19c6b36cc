#pragma once
// CameraSource: the device's cameras as the camera sheet needs them, kept small so the sheet's
// logic runs over a fake in tests and the desktop's media library stays behind one class
// (QtCameraSource, in a module of its own that is loaded on first use).
//
//   std::unique_ptr<qm::CameraSource> source = qm::loadCameraSource();  // null: no camera support
//   source->watchDevices([&] { refresh(source->devices()); });          // plugged in or out
//   CameraStream::Events events;
//   events.frame = [&](const QImage& frame) { preview->show(frame); };
//   events.captured = [&](const QImage& photo) { ... };
//   events.failed = [&](const QString& reason) { ... };                // busy, refused, gone
//   auto stream = source->open(devices.front().id, QSize(1280, 720), std::move(events));
//   stream->capture();                                                  // one captured or failed
//   stream.reset();                                                     // the camera stops
//
// Everything runs on the UI thread; the events come from its event loop, never from inside the
// call that asked for them. A stream's events stop when the stream is destroyed. Plain C++ (no
// QObject) so the module that implements it needs nothing of the application's own code.
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

struct CameraDevice
{
    QString id;   // stable while the camera stays plugged in
    QString name; // as the system describes it ("Integrated Camera")
    bool isDefault = false;
    std::vector<QSize> resolutions; // the frame sizes it offers, any order; empty: unknown

    bool operator==(const CameraDevice&) const = default;
};

class CameraStream
{
public:
    struct Events
    {
        std::function<void(const QImage&)> frame;    // each preview frame
        std::function<void(const QImage&)> captured; // the answer to capture()
        std::function<void(const QString&)> failed;  // the camera cannot go on (a reason for the log)
    };

    virtual ~CameraStream() = default;
    // Takes one photo at the stream's resolution: captured, or failed.
    virtual void capture() = 0;
};

class CameraSource
{
public:
    virtual ~CameraSource() = default;
    // The cameras there now, the system's default first.
    virtual std::vector<CameraDevice> devices() const = 0;
    // `changed` runs whenever a camera is plugged in or out (one watcher; a new one replaces it).
    virtual void watchDevices(std::function<void()> changed) = 0;
    // Starts the camera at `resolution` (empty: its own choice). An unknown id, or a camera
    // that is busy or refuses, answers through events.failed.
    virtual std::unique_ptr<CameraStream> open(const QString& deviceId, QSize resolution,
                                               CameraStream::Events events) = 0;
};

// Where the camera module is: "camera" (camera.so, camera.dll) in the program's "data" folder,
// beside the application library.
QString cameraModulePath();
// The desktop's cameras through the camera module; null when the module is missing or does not
// load (logged), so the device takes no photos. Each module is tried once and stays loaded.
std::unique_ptr<CameraSource> loadCameraSource(const QString& modulePath = cameraModulePath());

// The module's entry point: a new source, owned by the caller.
inline constexpr const char* kCameraSourceSymbol = "qmNewCameraSource";
using NewCameraSource = CameraSource* (*)();

} // namespace qm
