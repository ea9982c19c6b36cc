#include "mascot/mascot_widget.h"

#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

namespace qm {

// One pose at one size: its motion, and for thinking its blink.
class MascotWidget::Stage : public QObject
{
public:
    Stage(MascotWidget* owner, MascotPose pose, bool still)
        : QObject(owner), _owner(owner), _pose(pose), _still(still)
    {
        _motion.setStartValue(0.0);
        _motion.setEndValue(1.0);
        const auto length = mascotPoseInfo(pose).length;
        _motion.setDuration(length ? int(length->count()) : 1);
        QObject::connect(&_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _t = v.toDouble();
            _owner->update();
        });
        if (still || !length) {
            _t = 1;
        } else {
            _t = 0;
            _motion.start();
        }
        if (pose == MascotPose::thinking) {
            _blinkTimer.setObjectName(QStringLiteral("mascot-blink-timer"));
            _blinkTimer.setInterval(blinkEveryMs);
            QObject::connect(&_blinkTimer, &QTimer::timeout, this, [this] { blink(); });
            _blinkEnd.setObjectName(QStringLiteral("mascot-blink-end"));
            _blinkEnd.setSingleShot(true);
            _blinkEnd.setInterval(blinkMs);
            QObject::connect(&_blinkEnd, &QTimer::timeout, this, [this] {
                _blinking = false;
                _owner->update();
            });
            if (!still) _blinkTimer.start();
        }
    }
    ~Stage() override
    {
        _blinkTimer.stop();
        _blinkEnd.stop();
        _motion.stop();
    }

    // A tick of the blink timer; nothing for a stage that does not blink.
    void tick()
    {
        if (_blinkTimer.isActive()) blink();
    }
    void blink()
    {
        _blinking = true;
        _blinkEnd.stop();
        _blinkEnd.start();
        _owner->update();
    }
    MascotFrame frame() const { return mascotFrame(_pose, _t, _blinking); }
    double t() const { return _t; }
    bool running() const { return _motion.state() == QAbstractAnimation::Running; }
    bool blinking() const { return _blinking; }
    bool skippable() const { return _pose == MascotPose::perfect && !_still && running(); }
    void seek(double t)
    {
        _motion.stop();
        _t = std::clamp(t, 0.0, 1.0);
        _owner->update();
    }
    // Reduced motion came or went while the stage is shown: with it, the motion ends at its final
    // frame and the blink stops; without it, thinking blinks again (a finished motion stays).
    void setStill(bool still)
    {
        if (still == _still) return;
        _still = still;
        if (still) {
            _motion.stop();
            _t = 1;
            _blinkTimer.stop();
            _blinkEnd.stop();
            _blinking = false;
        } else if (_pose == MascotPose::thinking) {
            _blinkTimer.start();
        }
        _owner->update();
    }

private:
    MascotWidget* _owner;
    MascotPose _pose;
    bool _still;
    QVariantAnimation _motion{this};
    double _t = 0;
    bool _blinking = false;
    QTimer _blinkTimer{this};
    QTimer _blinkEnd{this};
};

namespace {

// For assistive technology the figure is one image, named with its pose's label; nothing of it
// lies below that node.
class MascotAccessible : public QAccessibleWidget
{
public:
    explicit MascotAccessible(MascotWidget* mascot) : QAccessibleWidget(mascot, QAccessible::Graphic) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* mascotAccessible(const QString&, QObject* object)
{
    if (auto* mascot = qobject_cast<MascotWidget*>(object)) return new MascotAccessible(mascot);
    return nullptr;
}

} // namespace

MascotWidget::MascotWidget(MascotPose pose, int size, QWidget* parent)
    : QWidget(parent), _pose(pose), _size(size), _fade(new QVariantAnimation(this))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(mascotAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setObjectName(QStringLiteral("mascot"));
    setFixedSize(_size, _size);
    setAttribute(Qt::WA_TranslucentBackground);
    _fade->setStartValue(0.0);
    _fade->setEndValue(1.0);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _fadeValue = v.toDouble();
        update();
    });
    connect(_fade, &QVariantAnimation::finished, this, [this] {
        _fadeValue = 1;
        _leaving.reset();
        update();
    });
    watchTheme(this);
    _current = std::make_unique<Stage>(this, _pose, reducedMotion());
    setAccessibleName(label());
    // The platform's answer may come or change while the figure is shown (the desktop's setting
    // is read beside start-up and followed); a figure that follows it settles or blinks again.
    watchPlatformReducedMotion(this, [this] {
        if (!_still) _current->setStill(reducedMotion());
    });
}

MascotWidget::~MascotWidget()
{
    _fade->stop();
    _leaving.reset();
    _current.reset();
}

void MascotWidget::setPose(MascotPose pose)
{
    if (pose == _pose) return;
    _pose = pose;
    replaceStage();
}

void MascotWidget::setCue(int cue)
{
    if (cue == _cue) return;
    _cue = cue;
    replaceStage();
}

void MascotWidget::setFigureSize(int size)
{
    if (size == _size) return;
    _size = size;
    setFixedSize(_size, _size);
    updateGeometry();
    update();
}

void MascotWidget::setStill(std::optional<bool> still) { _still = still; }

QString MascotWidget::label() const { return mascotPoseInfo(_pose).label; }
bool MascotWidget::liveRegion() const { return mascotPoseInfo(_pose).liveRegion; }
bool MascotWidget::reducedMotion() const { return resolveReducedMotion(_still); }
double MascotWidget::motion() const { return _current->t(); }
bool MascotWidget::motionRunning() const { return _current->running(); }
bool MascotWidget::blinking() const { return _current->blinking(); }
bool MascotWidget::skipTargetActive() const { return _current->skippable(); }
int MascotWidget::stageCount() const { return _leaving ? 2 : 1; }
MascotFrame MascotWidget::currentFrame() const { return _current->frame(); }
void MascotWidget::seekMotion(double t) { _current->seek(t); }
void MascotWidget::blinkNow() { _current->tick(); }

void MascotWidget::finishFade()
{
    if (_fade->state() == QAbstractAnimation::Running) _fade->setCurrentTime(_fade->duration());
    _fade->stop();
    _fadeValue = 1;
    _leaving.reset();
    update();
}

void MascotWidget::replaceStage()
{
    const bool still = reducedMotion();
    _fade->stop();
    _leaving = std::move(_current);
    _current = std::make_unique<Stage>(this, _pose, still);
    _fadeValue = 0;
    _fade->setDuration(still ? stillFadeMs : fadeMs);
    _fade->start();
    setAccessibleName(label());
    announce();
    update();
}

void MascotWidget::announce()
{
    if (!liveRegion() || !QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void MascotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = _size;
    painter.setClipRect(QRectF(0, 0, s, s));
    const bool dark = activeTheme().isDark();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(dark ? backdropDark : backdropLight));
    painter.drawEllipse(
        QRectF(backdropLeft * s, backdropTop * s, backdropDiameter * s, backdropDiameter * s));
    if (_leaving) {
        painter.save();
        painter.setOpacity(1 - _fadeValue);
        paintMascotFrame(painter, _leaving->frame(), s);
        painter.restore();
    }
    painter.save();
    painter.setOpacity(_leaving ? _fadeValue : 1.0);
    paintMascotFrame(painter, _current->frame(), s);
    painter.restore();
}

void MascotWidget::mousePressEvent(QMouseEvent* event)
{
    if (_current->skippable()) _current->seek(1);
    // The figure never keeps a press: what lies below receives it too.
    event->ignore();
}

} // namespace qm
