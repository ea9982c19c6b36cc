#pragma once
// CameraSheet: the inside of the camera's bottom sheet. "Take a photo" over the live preview of
// a camera (a chooser above it when there are several, the system's default first), a
// "Take photo" button, then the still with "Retake" and "Use photo"; Cancel throughout.
//
//   auto shown = qm::showBottomSheet<qm::CameraSheet::Answer>([&](auto done) {
//       return new qm::CameraSheet(source, devices, [done](std::optional<qm::CameraSheet::Answer> a) {
//           if (a) done.finish(*a); else done.dismiss();
//       });
//   });
//
// `devices` is the list of cameras there now, kept by whoever watches the source (the picker).
//
// What it shows, by state: "Starting the camera…" until the first frame; the frames; the frame
// of the moment held while the camera takes the photo ("Take photo" busy); the still (the
// camera stopped meanwhile, its light off). A camera plugged in while none was there starts at once; the camera in use unplugged
// moves to the default of the others, or to "No camera on this device" with "Take photo" off.
// A camera that fails (busy, refused) ends the sheet with Answer::failure. Cancel finishes with
// none (the overlay's dismissal, as Escape gives). The stream stops when the sheet goes.
//
// Object names: "cameraSheet", "cameraChooser", "cameraPreview" (its text is its accessible
// description), "cameraCancel", "cameraRetake", "cameraTake", "cameraUse".
#include "app/core/platform/camera_source.h"
#include "platform/state/rx.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class QMButton;
class QMDropdown;
class QMOverlayScaffold;

// The preview: a frame fitted in a 4:3 box on a dark ground, or a line of text (with the
// camera's glyph) when there is no frame to show.
class CameraPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 460;
    explicit CameraPreview(QWidget* parent = nullptr);
    void showFrame(const QImage& frame);
    // No frame: `text` in the middle, the camera glyph struck through when `noCamera`.
    void showText(const QString& text, bool noCamera = false);
    const QImage& frame() const { return _frame; }
    QString text() const { return _text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage _frame;
    QString _text;
    bool _noCamera = false;
};

class CameraSheet : public QWidget
{
    Q_OBJECT
public:
    enum class State { noCamera, starting, live, taking, taken };

    struct Answer
    {
        QImage photo;    // the photo to use
        QString failure; // or why the camera could not go on
    };

    static inline const QString kTitle = QStringLiteral("Take a photo");
    static inline const QString kNoCamera = QStringLiteral("No camera on this device");
    static inline const QString kStarting = QStringLiteral("Starting the camera\u2026");

    // `source` and `devices` outlive the sheet; `finish` runs at most once (none: cancelled).
    CameraSheet(CameraSource& source, Observable<std::vector<CameraDevice>>& devices,
                std::function<void(std::optional<Answer>)> finish, QWidget* parent = nullptr);
    ~CameraSheet() override;

    State state() const { return _state; }
    // The camera in use (or last used); empty when none.
    QString deviceId() const { return _deviceId; }
    const std::vector<CameraDevice>& devices() const { return _devices; }

    // The buttons' and the chooser's actions, as a person gives them.
    void take();
    void retake();
    void use();
    void cancel();
    void choose(const QString& deviceId);

private:
    void followDevices(const std::vector<CameraDevice>& devices);
    void start(const QString& deviceId);
    void stop();
    void onFrame(quint64 stream, const QImage& frame);
    void onCaptured(quint64 stream, const QImage& photo);
    void onFailed(quint64 stream, const QString& reason);
    void setState(State state);
    void fail(const QString& reason);
    void finishWith(std::optional<Answer> answer);

    CameraSource& _source;
    std::function<void(std::optional<Answer>)> _finish;
    Disposer _stopWatching;
    std::vector<CameraDevice> _devices;
    QString _deviceId;
    std::unique_ptr<CameraStream> _stream;
    std::vector<std::unique_ptr<CameraStream>> _retired;
    State _state = State::noCamera;
    QImage _photo;
    // Events of a stream that was replaced are dropped: each stream gets its own number.
    quint64 _streamNumber = 0;
    bool _finished = false;

    QMOverlayScaffold* _scaffold = nullptr;
    QMDropdown* _chooser = nullptr;
    CameraPreview* _preview = nullptr;
    QMButton* _cancel = nullptr;
    QMButton* _retake = nullptr;
    QMButton* _take = nullptr;
    QMButton* _use = nullptr;
};

} // namespace qm
