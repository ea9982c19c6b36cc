#pragma once
// QtCameraSource: the desktop's cameras through Qt Multimedia. The list and its changes come
// from QMediaDevices; a stream is a QCamera in a QMediaCaptureSession, its frames through a
// QVideoSink (converted for the preview at most every kFrameIntervalMs), its photos through a
// QImageCapture. Built as the camera module (data/camera.so, camera.dll), which
// loadCameraSource() loads on first use, so the media library and its back end are mapped only
// in a session that opens the picture chooser.
//
// The stream asks the camera for the format of the resolution it was given with the highest
// frame rate. When the image capture is not there (a back end without it) or fails, the photo is
// the newest preview frame at full size, as the camera delivered it. A camera that sends no
// frame within kFirstFrameMs fails ("busy" cameras on some systems start without error and
// never deliver).
#include "app/core/platform/camera_source.h"

#include <memory>

class QMediaDevices;
class QObject;

namespace qm {

class QtCameraSource final : public CameraSource
{
public:
    static constexpr int kFrameIntervalMs = 33;
    static constexpr int kFirstFrameMs = 10000;

    QtCameraSource();
    ~QtCameraSource() override;

    std::vector<CameraDevice> devices() const override;
    void watchDevices(std::function<void()> changed) override;
    std::unique_ptr<CameraStream> open(const QString& deviceId, QSize resolution,
                                       CameraStream::Events events) override;

private:
    std::unique_ptr<QObject> _context;
    std::unique_ptr<QMediaDevices> _media;
};

} // namespace qm
