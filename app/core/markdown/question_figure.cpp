#include "app/core/markdown/question_figure.h"

#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_skeleton.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcFigure, "qm.figure", QtWarningMsg)

// Outside the coroutine: the logging macro's helper type must not live in a coroutine frame.
static void logFigureFailure(const char* what) { qCWarning(lcFigure) << "figure load failed:" << what; }

namespace {

constexpr int kMinFigureHeight = 200;
constexpr int kMaxFigureHeight = 480;
constexpr int kUnavailablePadding = 12;
constexpr qreal kUnavailableRadius = 12;
constexpr int kUnavailableAlpha = 0x14;
constexpr qreal kFigureFocusWidth = 2;
constexpr qreal kFigureFocusRadius = 6;
constexpr qreal kFigureFrameRadius = 6;
constexpr int kZoomMargin = 12;
constexpr qreal kCreditOnDarkOpacity = 0.7;
constexpr qreal kZoomStep = 1.25;
constexpr int kCloseIconSize = 20;
constexpr int kCloseHeight = 40;
constexpr int kClosePaddingX = 12;
constexpr int kCloseGap = 6;

QString spokenLabel(const QString& label) { return label.isEmpty() ? QStringLiteral("Figure") : label; }

QFont smallBodyFont() { return scaledFont(activeTheme().textTheme.bodySmall); }

// The grey box that says the figure is not available.
class FigureUnavailable : public QWidget
{
public:
    explicit FigureUnavailable(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, kUnavailableAlpha));
        p.drawRoundedRect(QRectF(rect()), kUnavailableRadius, kUnavailableRadius);
        p.setFont(smallBodyFont());
        p.setPen(QMTagColorsOf::secondaryText(activeTheme()));
        p.drawText(rect().adjusted(kUnavailablePadding, kUnavailablePadding, -kUnavailablePadding,
                                   -kUnavailablePadding),
                   Qt::AlignCenter | Qt::TextWordWrap, QuestionFigure::unavailableText);
    }
};

// The white "Close" button of the full-screen view.
class ZoomCloseButton : public QAbstractButton
{
public:
    explicit ZoomCloseButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Close"));
        setAccessibleName(QStringLiteral("Close"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(fm.horizontalAdvance(text()))) + kCloseIconSize + kCloseGap +
                    2 * kClosePaddingX,
                kCloseHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor white(Qt::white);
        const int y = (height() - kCloseIconSize) / 2;
        paintIcon(p, QMIconKind::close, QRectF(kClosePaddingX, y, kCloseIconSize, kCloseIconSize), white);
        p.setPen(white);
        p.drawText(QRect(kClosePaddingX + kCloseIconSize + kCloseGap, 0, width(), height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
        if (hasFocus()) {
            p.setPen(QPen(white, kFigureFocusWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kFigureFocusRadius, kFigureFocusRadius);
        }
    }
};

} // namespace

// ---- QuestionFigureSource ----

QuestionFigureSource::QuestionFigureSource(QWidget* owner, Loader loader)
    : QObject(owner), _loader(std::move(loader))
{
    setObjectName(QStringLiteral("qmQuestionFigureSource"));
}

QuestionFigureSource* QuestionFigureSource::install(QWidget* owner, Loader loader)
{
    if (auto* existing = owner->findChild<QuestionFigureSource*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->setLoader(std::move(loader));
        return existing;
    }
    return new QuestionFigureSource(owner, std::move(loader));
}

QuestionFigureSource* QuestionFigureSource::maybeOf(const QWidget* place)
{
    for (const QWidget* w = place; w; w = w->parentWidget()) {
        if (auto* s = w->findChild<QuestionFigureSource*>(QString(), Qt::FindDirectChildrenOnly)) return s;
    }
    return nullptr;
}

void QuestionFigureSource::setLoader(Loader loader)
{
    _loader = std::move(loader);
    Q_EMIT loaderChanged();
}

QImage decodeHeldFigure(const HeldFigure& figure)
{
    QImage image;
    if (figure.file && !figure.file->isEmpty()) {
        QImageReader reader(*figure.file);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull() && !figure.bytes.isEmpty()) {
        QBuffer buffer;
        buffer.setData(figure.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    return image;
}

// ---- the picture: a tap target that opens the zoom ----

class QuestionFigure::Picture : public QMPressable
{
public:
    Picture(QuestionFigure* figure) : QMPressable(figure), _figure(figure)
    {
        setObjectName(QStringLiteral("question-figure-image"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleDescription(QStringLiteral("Opens full screen"));
    }
    void setImage(const QImage& image)
    {
        _image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing);
        // The picture keeps its own colours, on a frame of rounded corners and the theme's
        // outline, so a light picture reads as a picture on a dark page rather than a hole in it.
        const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath rounded;
        rounded.addRoundedRect(frame, kFigureFrameRadius, kFigureFrameRadius);
        p.save();
        p.setClipPath(rounded);
        p.drawImage(QRectF(rect()), _image);
        p.restore();
        p.setPen(QPen(activeTheme().colorScheme.outlineVariant, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(rounded);
        if (keyboardFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(activeTheme().colorScheme.primary, kFigureFocusWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kFigureFocusRadius, kFigureFocusRadius);
        }
    }
    void activate() override { _figure->openZoom(); }

private:
    QuestionFigure* _figure;
    QImage _image;
};

// ---- QuestionFigure ----

QuestionFigure::QuestionFigure(QString assetId, QString label, std::optional<int> maxWidth,
                               std::optional<int> maxHeight, QWidget* parent)
    : QuestionFigure(std::move(assetId), std::move(label), maxWidth, maxHeight, ServiceRegistry::instance(),
                     parent)
{}

QuestionFigure::QuestionFigure(QString assetId, QString label, std::optional<int> maxWidth,
                               std::optional<int> maxHeight, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent),
      _registry(registry),
      _assetId(std::move(assetId)),
      _label(std::move(label)),
      _maxWidth(maxWidth),
      _maxHeight(maxHeight),
      _skeleton(new QMSkeleton(std::nullopt, placeholderHeight, 8, this)),
      _unavailable(new FigureUnavailable(this)),
      _picture(new Picture(this)),
      _creditLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("figure-") + _assetId);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _picture->setAccessibleName(spokenLabel(_label));
    _creditLabel->setTextFormat(Qt::PlainText);
    _creditLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _creditLabel->setWordWrap(true);
    _unavailable->setObjectName(QStringLiteral("question-figure-unavailable"));
    _unavailable->setAccessibleName(spokenLabel(_label));
    _skeleton->hide();
    _unavailable->hide();
    _picture->hide();
    _creditLabel->hide();
    watchTheme(this, [this] {
        _creditLabel->setFont(smallBodyFont());
        QPalette pal = _creditLabel->palette();
        pal.setColor(QPalette::WindowText, QMTagColorsOf::secondaryText(activeTheme()));
        _creditLabel->setPalette(pal);
    });
}

QuestionFigure::~QuestionFigure()
{
    _follow.end();
    _lifetime.end();
}

int QuestionFigure::maxHeightFor(const QSize& screen)
{
    return qBound(kMinFigureHeight, screen.height() / 2, kMaxFigureHeight);
}

int QuestionFigure::heightLimit() const
{
    if (_maxHeight) return *_maxHeight;
    QSize screen = window() ? window()->size() : QSize();
    if (window() == this || screen.isEmpty()) {
        if (const QScreen* s = this->screen()) screen = s->availableSize();
    }
    return maxHeightFor(screen);
}

void QuestionFigure::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    start();
}

void QuestionFigure::start()
{
    if (_started) return;
    _started = true;
    _source = QuestionFigureSource::maybeOf(this);
    if (_source) {
        connect(_source, &QuestionFigureSource::loaderChanged, this, [this] {
            _hasLoad = false;
            ask(0);
        });
        ask(0);
        return;
    }
    if (auto service = _registry.findOrNull<QuestionFigureStore>()) {
        service->revision().subscribe(_follow, [this](const int& revision) { ask(revision); });
        ask(service->revision().peek());
        return;
    }
    ask(0);
}

void QuestionFigure::ask(int revision)
{
    if (_hasLoad && !(revision != _loadedUnder && _mayReload)) {
        _loadedUnder = revision;
        return;
    }
    _loadedUnder = revision;
    _hasLoad = true;
    const int generation = ++_generation;
    if (_source && _source->loader()) {
        setState(State::loading);
        detach(load(_lifetime.token(), generation, _source->loader()(_assetId)), lcFigure(),
               QStringLiteral("figure"));
        return;
    }
    if (!_source) {
        if (auto service = _registry.findOrNull<QuestionFigureStore>()) {
            setState(State::loading);
            detach(load(_lifetime.token(), generation, service->figure(_assetId)), lcFigure(),
                   QStringLiteral("figure"));
            return;
        }
    }
    finish(std::nullopt);
}

QCoro::Task<> QuestionFigure::load(Lifetime::Token alive, int generation,
                                   QCoro::Task<std::optional<HeldFigure>> pending)
{
    std::optional<HeldFigure> figure;
    try {
        figure = co_await pending;
    } catch (const std::exception& e) {
        logFigureFailure(e.what());
    }
    if (!alive.alive() || generation != _generation) co_return;
    finish(std::move(figure));
}

void QuestionFigure::finish(std::optional<HeldFigure> figure)
{
    if (!figure) {
        _mayReload = true;
        _image = QImage();
        setState(State::unavailable);
        return;
    }
    _mayReload = false;
    QImage image = decodeHeldFigure(*figure);
    if (image.isNull()) {
        _image = QImage();
        _unavailable->setAccessibleName(spokenLabel(_label));
        setState(State::unavailable);
        QTimer::singleShot(0, this, [this] { onBroken(); });
        return;
    }
    _image = std::move(image);
    _credit = figure->credit;
    if (!_credit && !_source) {
        if (auto service = _registry.findOrNull<QuestionFigureStore>())
            _credit = service->creditFor(_assetId);
    }
    _picture->setImage(_image);
    _creditLabel->setText(_credit.value_or(QString()));
    setState(State::shown);
}

void QuestionFigure::onBroken()
{
    _mayReload = true;
    if (_source) return;
    if (auto service = _registry.findOrNull<QuestionFigureStore>()) {
        detach(service->discard(_assetId), lcFigure(), QStringLiteral("discard figure"));
    }
}

void QuestionFigure::setState(State state)
{
    _state = state;
    _skeleton->setVisible(state == State::loading);
    _unavailable->setVisible(state == State::unavailable);
    _picture->setVisible(state == State::shown);
    _creditLabel->setVisible(state == State::shown && _credit && !_credit->isEmpty());
    resizeEvent(nullptr);
    updateGeometry();
    Q_EMIT stateChanged();
}

QSize QuestionFigure::pictureSize(int width) const
{
    if (_image.isNull()) return {};
    const qreal dpr = _image.devicePixelRatio() > 0 ? _image.devicePixelRatio() : 1.0;
    const qreal iw = _image.width() / dpr;
    const qreal ih = _image.height() / dpr;
    qreal maxW = width;
    if (_maxWidth) maxW = qMin<qreal>(maxW, *_maxWidth);
    const qreal maxH = heightLimit();
    const qreal scale = std::min({1.0, maxW / iw, maxH / ih});
    return {qMax(1, int(std::floor(iw * scale))), qMax(1, int(std::floor(ih * scale)))};
}

int QuestionFigure::creditHeight(int width) const
{
    if (!_credit || _credit->isEmpty()) return 0;
    return creditGap + _creditLabel->heightForWidth(qMax(1, width));
}

int QuestionFigure::heightForWidth(int width) const
{
    switch (_state) {
    case State::idle:
    case State::loading:
        return placeholderHeight;
    case State::unavailable:
        return unavailableHeight;
    case State::shown:
        return pictureSize(width).height() + creditHeight(width);
    }
    return placeholderHeight;
}

QSize QuestionFigure::sizeHint() const
{
    const int w = _state == State::shown ? pictureSize(QWIDGETSIZE_MAX).width() : 320;
    return {w, heightForWidth(w)};
}

void QuestionFigure::resizeEvent(QResizeEvent*)
{
    const int w = width();
    _skeleton->setGeometry(0, 0, w, placeholderHeight);
    _unavailable->setGeometry(0, 0, w, unavailableHeight);
    const QSize pic = pictureSize(w);
    _picture->setGeometry((w - pic.width()) / 2, 0, pic.width(), pic.height());
    if (_creditLabel->isVisibleTo(this)) {
        _creditLabel->setGeometry(0, pic.height() + creditGap, w, _creditLabel->heightForWidth(qMax(1, w)));
    }
}

void QuestionFigure::openZoom()
{
    if (_state != State::shown || _image.isNull()) return;
    QWidget* host = window();
    if (!host) return;
    auto* zoom = new FigureZoom(_image, _label, _credit, host);
    zoom->show();
}

// ---- FigureZoom ----

class FigureZoom::Area : public QWidget
{
public:
    Area(QImage image, QWidget* parent) : QWidget(parent), _image(std::move(image))
    {
        setObjectName(QStringLiteral("question-figure-zoom"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::OpenHandCursor);
    }
    qreal zoom() const { return _zoom; }
    void zoomBy(qreal factor, QPointF at)
    {
        const qreal next = qBound(1.0, _zoom * factor, FigureZoom::maxZoom);
        // Keep the point under `at` in place.
        const QPointF middle = QPointF(width(), height()) / 2;
        const QPointF centre = middle + _pan;
        _pan = at - middle - (at - centre) * (next / _zoom);
        _zoom = next;
        clampPan();
        update();
    }

protected:
    QRectF fitted() const
    {
        if (_image.isNull() || width() <= 0 || height() <= 0) return {};
        const qreal scale = qMin(qreal(width()) / _image.width(), qreal(height()) / _image.height()) * _zoom;
        const QSizeF size(_image.width() * scale, _image.height() * scale);
        const QPointF centre = QPointF(width(), height()) / 2 + _pan;
        return QRectF(centre - QPointF(size.width(), size.height()) / 2, size);
    }
    void clampPan()
    {
        if (_image.isNull()) return;
        const qreal scale = qMin(qreal(width()) / _image.width(), qreal(height()) / _image.height()) * _zoom;
        const qreal spareX = qMax<qreal>(0, (_image.width() * scale - width()) / 2);
        const qreal spareY = qMax<qreal>(0, (_image.height() * scale - height()) / 2);
        _pan.setX(qBound(-spareX, _pan.x(), spareX));
        _pan.setY(qBound(-spareY, _pan.y(), spareY));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(fitted(), _image);
        if (hasFocus()) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(255, 255, 255, 160), kFigureFocusWidth));
            p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const int dy = e->angleDelta().y();
        if (dy == 0) return;
        zoomBy(dy > 0 ? kZoomStep : 1 / kZoomStep, e->position());
    }
    void mousePressEvent(QMouseEvent* e) override { _drag = e->position(); }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton)) return;
        _pan += e->position() - _drag;
        _drag = e->position();
        clampPan();
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override { zoomBy(_zoom > 1 ? 1 / _zoom : 2, e->position()); }
    void keyPressEvent(QKeyEvent* e) override
    {
        const QPointF centre(width() / 2.0, height() / 2.0);
        switch (e->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoomBy(kZoomStep, centre);
            return;
        case Qt::Key_Minus:
            zoomBy(1 / kZoomStep, centre);
            return;
        case Qt::Key_0:
            zoomBy(1 / _zoom, centre);
            return;
        default:
            QWidget::keyPressEvent(e);
        }
    }
    void resizeEvent(QResizeEvent*) override { clampPan(); }

private:
    QImage _image;
    qreal _zoom = 1.0;
    QPointF _pan;
    QPointF _drag;
};

FigureZoom::FigureZoom(QImage image, QString label, std::optional<QString> credit, QWidget* window)
    : QWidget(window), _area(new Area(std::move(image), this))
{
    setObjectName(QStringLiteral("figure-zoom"));
    setAttribute(Qt::WA_DeleteOnClose);
    _area->setAccessibleName(spokenLabel(label));
    auto* close = new ZoomCloseButton(this);
    close->setObjectName(QStringLiteral("figure-zoom-close"));
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    QLabel* creditLabel = nullptr;
    if (credit && !credit->isEmpty()) {
        creditLabel = new QLabel(*credit, this);
        creditLabel->setTextFormat(Qt::PlainText);
        creditLabel->setAlignment(Qt::AlignHCenter);
        creditLabel->setWordWrap(true);
        creditLabel->setFont(smallBodyFont());
        QPalette pal = creditLabel->palette();
        QColor c(Qt::white);
        c.setAlphaF(kCreditOnDarkOpacity);
        pal.setColor(QPalette::WindowText, c);
        creditLabel->setPalette(pal);
    }
    const auto place = [this, close, creditLabel] {
        const QRect r = rect();
        const QSize cs = close->sizeHint();
        close->setGeometry(r.width() - cs.width() - kZoomMargin, kZoomMargin, cs.width(), cs.height());
        int bottom = r.height();
        if (creditLabel) {
            const int w = r.width() - 2 * kZoomMargin;
            const int h = creditLabel->heightForWidth(w);
            creditLabel->setGeometry(kZoomMargin, r.height() - kZoomMargin - h, w, h);
            bottom = creditLabel->y() - kZoomMargin;
        }
        const int top = close->geometry().bottom() + kZoomMargin;
        _area->setGeometry(0, top, r.width(), qMax(0, bottom - top));
    };
    setGeometry(window->rect());
    place();
    window->installEventFilter(this);
    _place = place;
    raise();
    close->setFocus(Qt::OtherFocusReason);
}

qreal FigureZoom::zoom() const { return _area->zoom(); }

bool FigureZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void FigureZoom::resizeEvent(QResizeEvent*)
{
    if (_place) _place();
}

void FigureZoom::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void FigureZoom::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qm
