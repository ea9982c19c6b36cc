#include "app/core/platform/camera_sheet.h"

#include "app/core/platform/camera_picker.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_spinner.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr int kCameraSheetWidth = 680;
constexpr qreal kPreviewCorner = 12;
constexpr qreal kPreviewGlyph = 44;

// The default camera first, the others in the system's order.
std::vector<CameraDevice> camerasDefaultFirst(std::vector<CameraDevice> devices)
{
    std::stable_partition(devices.begin(), devices.end(), [](const CameraDevice& d) { return d.isDefault; });
    return devices;
}

bool holdsCamera(const std::vector<CameraDevice>& devices, const QString& id)
{
    return std::any_of(devices.begin(), devices.end(), [&](const CameraDevice& d) { return d.id == id; });
}

const CameraDevice* cameraOf(const std::vector<CameraDevice>& devices, const QString& id)
{
    for (const CameraDevice& d : devices)
        if (d.id == id) return &d;
    return nullptr;
}
} // namespace

// ---- the preview

CameraPreview::CameraPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cameraPreview"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    watchTheme(this);
}

void CameraPreview::showFrame(const QImage& frame)
{
    _frame = frame;
    _text.clear();
    _noCamera = false;
    setAccessibleDescription(QString());
    update();
}

void CameraPreview::showText(const QString& text, bool noCamera)
{
    _frame = QImage();
    _text = text;
    _noCamera = noCamera;
    setAccessibleDescription(text);
    update();
}

int CameraPreview::heightForWidth(int width) const { return std::min(width * 3 / 4, kMaxHeight); }

QSize CameraPreview::sizeHint() const { return {kCameraSheetWidth, heightForWidth(kCameraSheetWidth)}; }

QSize CameraPreview::minimumSizeHint() const { return {240, 180}; }

void CameraPreview::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    const ColorScheme& colors = theme.colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kPreviewCorner, kPreviewCorner);
    p.fillPath(shape, colors.surfaceContainerHighest);
    if (!_frame.isNull()) {
        // The whole frame, as large as fits, in the middle; the ground shows beside it.
        const QSizeF fitted = QSizeF(_frame.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        p.save();
        p.setClipPath(shape);
        p.drawImage(target, _frame);
        p.restore();
        return;
    }
    if (_text.isEmpty()) return;
    const QColor ink = colors.onSurfaceVariant;
    const QFont font = scaledFont(theme.textTheme.bodyLarge);
    const QFontMetricsF metrics(font);
    const qreal gap = 12;
    const qreal textHeight = metrics.height();
    const qreal top = box.center().y() - (kPreviewGlyph + gap + textHeight) / 2;
    const QRectF glyph(box.center().x() - kPreviewGlyph / 2, top, kPreviewGlyph, kPreviewGlyph);
    paintIcon(p, QMIconKind::photoCamera, glyph, ink);
    if (_noCamera) {
        // Struck through, with a gap cut round the stroke in the ground's colour.
        const QPointF from = glyph.topLeft() + QPointF(kPreviewGlyph * 0.12, kPreviewGlyph * 0.12);
        const QPointF to = glyph.bottomRight() - QPointF(kPreviewGlyph * 0.12, kPreviewGlyph * 0.12);
        p.setPen(QPen(colors.surfaceContainerHighest, kPreviewGlyph / 24 * 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(QPen(ink, kPreviewGlyph / 24 * 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
    }
    p.setFont(font);
    p.setPen(ink);
    const QRectF line(box.left() + 16, glyph.bottom() + gap, box.width() - 32, textHeight);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               metrics.elidedText(_text, Qt::ElideRight, line.width()));
}

// ---- the sheet

CameraSheet::CameraSheet(CameraSource& source, Observable<std::vector<CameraDevice>>& devices,
                         std::function<void(std::optional<Answer>)> finish, QWidget* parent)
    : QWidget(parent), _source(source), _finish(std::move(finish))
{
    setObjectName(QStringLiteral("cameraSheet"));

    _chooser = new QMDropdown(QStringLiteral("Camera"));
    _chooser->setObjectName(QStringLiteral("cameraChooser"));
    _chooser->onChosen = [this](const QString& id) { choose(id); };
    _preview = new CameraPreview;

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_chooser);
    column->addWidget(_preview);

    _cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { cancel(); }, QMButtonVariant::text);
    _cancel->setObjectName(QStringLiteral("cameraCancel"));
    _retake = new QMButton(
        QStringLiteral("Retake"), [this] { retake(); }, QMButtonVariant::secondary);
    _retake->setObjectName(QStringLiteral("cameraRetake"));
    _retake->setIconKind(QMIconKind::replay);
    _take = new QMButton(QStringLiteral("Take photo"), [this] { take(); });
    _take->setObjectName(QStringLiteral("cameraTake"));
    _take->setIconKind(QMIconKind::photoCamera);
    _use = new QMButton(QStringLiteral("Use photo"), [this] { use(); });
    _use->setObjectName(QStringLiteral("cameraUse"));
    _use->setIconKind(QMIconKind::check);

    _scaffold =
        new QMOverlayScaffold(kTitle, body, QMOverlayScaffold::actionRow({_cancel, _retake, _take, _use}));
    _scaffold->setPreferredWidth(kCameraSheetWidth);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_scaffold);

    _stopWatching = devices.value([this](const std::vector<CameraDevice>& now) { followDevices(now); });
}

CameraSheet::~CameraSheet()
{
    if (_stopWatching) _stopWatching();
    _stream.reset();
    _retired.clear();
}

void CameraSheet::followDevices(const std::vector<CameraDevice>& now)
{
    _devices = camerasDefaultFirst(now);
    QMDropdown::Options options;
    for (const CameraDevice& d : _devices)
        options.emplace_back(d.id, d.name.isEmpty() ? QStringLiteral("Camera") : d.name);
    _chooser->setOptions(options);
    _chooser->setVisible(_devices.size() > 1);

    const bool inUse = _state == State::starting || _state == State::live || _state == State::taking;
    if (_devices.empty()) {
        // Nothing to show any more (a still already taken stays, to use or to retake later).
        if (_state != State::taken) {
            stop();
            setState(State::noCamera);
        }
    } else if (_state == State::noCamera) {
        start(_devices.front().id);
    } else if (inUse && !holdsCamera(_devices, _deviceId)) {
        // The camera in use went: the default of the others.
        start(_devices.front().id);
    }
    if (holdsCamera(_devices, _deviceId)) _chooser->setCurrent(_deviceId);
}

void CameraSheet::start(const QString& deviceId)
{
    stop();
    const CameraDevice* device = cameraOf(_devices, deviceId);
    if (!device) {
        setState(State::noCamera);
        return;
    }
    _deviceId = deviceId;
    _chooser->setCurrent(deviceId);
    _photo = QImage();
    setState(State::starting);
    const quint64 number = ++_streamNumber;
    // Each event only hands its values on: the stream may be gone once the member returns.
    QPointer<CameraSheet> self(this);
    CameraStream::Events events;
    events.frame = [self, number](const QImage& frame) {
        if (self) self->onFrame(number, frame);
    };
    events.captured = [self, number](const QImage& photo) {
        if (self) self->onCaptured(number, photo);
    };
    events.failed = [self, number](const QString& reason) {
        if (self) self->onFailed(number, reason);
    };
    _stream =
        _source.open(deviceId, SheetCameraPicker::resolutionFor(device->resolutions), std::move(events));
    if (!_stream) {
        // Not from inside the call that opened it (the sheet may still be in the making).
        QTimer::singleShot(0, this,
                           [this, number] { onFailed(number, QStringLiteral("the camera did not open")); });
    }
}

void CameraSheet::onFrame(quint64 stream, const QImage& frame)
{
    if (stream != _streamNumber || frame.isNull()) return;
    if (_state == State::starting) setState(State::live);
    if (_state == State::live) _preview->showFrame(frame);
}

void CameraSheet::onCaptured(quint64 stream, const QImage& photo)
{
    if (stream != _streamNumber || _state != State::taking) return;
    if (photo.isNull()) {
        fail(QStringLiteral("the camera gave an empty photo"));
        return;
    }
    _photo = photo;
    // The still shows; the camera stops (and its light goes off) until a retake.
    stop();
    setState(State::taken);
}

void CameraSheet::onFailed(quint64 stream, const QString& reason)
{
    if (stream != _streamNumber) return;
    fail(reason);
}

void CameraSheet::stop()
{
    ++_streamNumber;
    if (!_stream) return;
    // A stream may be stopped from inside one of its own events: it goes on the next turn of the
    // event loop (its later events are dropped by their number), or with the sheet.
    _retired.push_back(std::move(_stream));
    QTimer::singleShot(0, this, [this] { _retired.clear(); });
}

void CameraSheet::take()
{
    if (_state != State::live || !_stream) return;
    setState(State::taking);
    _stream->capture();
}

void CameraSheet::retake()
{
    if (_state != State::taken) return;
    _photo = QImage();
    if (_devices.empty()) {
        setState(State::noCamera);
        return;
    }
    start(holdsCamera(_devices, _deviceId) ? _deviceId : _devices.front().id);
}

void CameraSheet::use()
{
    if (_state != State::taken || _photo.isNull()) return;
    Answer answer;
    answer.photo = _photo;
    finishWith(std::move(answer));
}

void CameraSheet::cancel() { finishWith(std::nullopt); }

void CameraSheet::choose(const QString& deviceId)
{
    if (deviceId == _deviceId && _state != State::noCamera && _state != State::taken) return;
    if (!holdsCamera(_devices, deviceId)) return;
    if (_state == State::taking) return;
    start(deviceId);
}

void CameraSheet::fail(const QString& reason)
{
    stop();
    Answer answer;
    answer.failure = reason.isEmpty() ? QStringLiteral("the camera stopped") : reason;
    finishWith(std::move(answer));
}

void CameraSheet::finishWith(std::optional<Answer> answer)
{
    if (_finished) return;
    _finished = true;
    stop();
    if (_finish) _finish(std::move(answer));
}

void CameraSheet::setState(State state)
{
    _state = state;
    switch (state) {
    case State::noCamera:
        _preview->showText(kNoCamera, /*noCamera=*/true);
        break;
    case State::starting:
        _preview->showText(kStarting);
        break;
    case State::live:
    case State::taking:
        break; // the frames (or the frame of the moment) show
    case State::taken:
        _preview->showFrame(_photo);
        break;
    }
    const bool taken = state == State::taken;
    _take->setVisible(!taken);
    _take->setEnabled(state == State::live);
    _take->setBusy(state == State::taking);
    _retake->setVisible(taken);
    _use->setVisible(taken);
    _chooser->setEnabled(state != State::taking);
    if (taken) {
        _use->setFocus(Qt::OtherFocusReason);
    } else if (state == State::live && !_take->hasFocus()) {
        _take->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace qm
