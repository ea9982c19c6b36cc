#include "app/features/chat/widgets/chat_parts.h"
#include "app/core/people/person_name.h"

#include "app/core/chat/chat_attachment_service.h"
#include "app/core/frame/back_arrow.h"
#include "platform/state/navigator.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayoutItem>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm {

Q_LOGGING_CATEGORY(lcChatParts, "qm.chat.parts", QtWarningMsg)

namespace {

constexpr int kAnchorProperty = QTextFormat::UserProperty + 1;
constexpr int kChatSpinnerSize = 28;

} // namespace

// ---- icons

void paintChatIcon(QPainter& p, ChatIcon icon, const QRectF& rect, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.topLeft());
    const qreal s = rect.width() / 24.0;
    p.scale(s, s);
    QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case ChatIcon::send: {
        QPainterPath path;
        path.moveTo(3, 20);
        path.lineTo(21, 12);
        path.lineTo(3, 4);
        path.lineTo(5, 12);
        path.closeSubpath();
        p.setBrush(color);
        p.drawPath(path);
        break;
    }
    case ChatIcon::picture:
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawEllipse(QPointF(8.5, 9.5), 1.8, 1.8);
        p.drawPolyline(QPolygonF({{4, 18}, {10, 12}, {14, 16}, {16.5, 13.5}, {20, 17}}));
        break;
    case ChatIcon::camera:
        p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
        p.drawLine(QPointF(8, 7), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(14.5, 4.5));
        p.drawLine(QPointF(14.5, 4.5), QPointF(16, 7));
        p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
        break;
    case ChatIcon::poll:
        p.drawLine(QPointF(6, 20), QPointF(6, 11));
        p.drawLine(QPointF(12, 20), QPointF(12, 4));
        p.drawLine(QPointF(18, 20), QPointF(18, 14));
        break;
    case ChatIcon::reply:
        p.drawPolyline(QPolygonF({{9, 6}, {4, 11}, {9, 16}}));
        p.drawArc(QRectF(4, 11, 16, 14), 0, 90 * 16);
        p.drawLine(QPointF(4, 11), QPointF(12, 11));
        break;
    case ChatIcon::forward:
        p.drawPolyline(QPolygonF({{15, 6}, {20, 11}, {15, 16}}));
        p.drawLine(QPointF(20, 11), QPointF(11, 11));
        p.drawArc(QRectF(4, 11, 14, 14), 90 * 16, 90 * 16);
        break;
    case ChatIcon::eye: {
        QPainterPath path;
        path.moveTo(2, 12);
        path.quadTo(12, 2, 22, 12);
        path.quadTo(12, 22, 2, 12);
        p.drawPath(path);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case ChatIcon::pause:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(10, 8.5), QPointF(10, 15.5));
        p.drawLine(QPointF(14, 8.5), QPointF(14, 15.5));
        break;
    case ChatIcon::megaphone:
        p.drawPolygon(QPolygonF({{3, 10}, {3, 14}, {8, 14}, {17, 19}, {17, 5}, {8, 10}}));
        p.drawLine(QPointF(7, 14), QPointF(9, 20));
        p.drawLine(QPointF(20, 10), QPointF(20, 14));
        break;
    case ChatIcon::moon: {
        QPainterPath path;
        path.addEllipse(QPointF(12, 12), 8, 8);
        QPainterPath bite;
        bite.addEllipse(QPointF(16, 8), 7, 7);
        p.drawPath(path.subtracted(bite));
        break;
    }
    case ChatIcon::mute:
        p.drawPolygon(QPolygonF({{3, 9}, {3, 15}, {7, 15}, {12, 19}, {12, 5}, {7, 9}}));
        p.drawLine(QPointF(16, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(16, 15));
        break;
    case ChatIcon::shield: {
        QPainterPath path;
        path.moveTo(12, 3);
        path.lineTo(20, 6);
        path.quadTo(20, 17, 12, 21);
        path.quadTo(4, 17, 4, 6);
        path.closeSubpath();
        p.drawPath(path);
        break;
    }
    case ChatIcon::archive:
        p.drawRect(QRectF(3, 4, 18, 5));
        p.drawRect(QRectF(5, 9, 14, 11));
        p.drawLine(QPointF(10, 13), QPointF(14, 13));
        break;
    case ChatIcon::bin:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawLine(QPointF(9, 6), QPointF(10, 3));
        p.drawLine(QPointF(10, 3), QPointF(14, 3));
        p.drawLine(QPointF(14, 3), QPointF(15, 6));
        p.drawPolyline(QPolygonF({{6, 6}, {7, 21}, {17, 21}, {18, 6}}));
        break;
    case ChatIcon::textFields:
        p.drawLine(QPointF(4, 5), QPointF(16, 5));
        p.drawLine(QPointF(10, 5), QPointF(10, 19));
        p.drawLine(QPointF(14, 12), QPointF(21, 12));
        p.drawLine(QPointF(17.5, 12), QPointF(17.5, 19));
        break;
    case ChatIcon::at:
        p.drawEllipse(QPointF(12, 12), 3.5, 3.5);
        p.drawArc(QRectF(3, 3, 18, 18), -30 * 16, 300 * 16);
        p.drawLine(QPointF(15.5, 9), QPointF(15.5, 14));
        break;
    case ChatIcon::tick:
        p.drawPolyline(QPolygonF({{5, 12.5}, {10, 17}, {19, 7}}));
        break;
    case ChatIcon::doubleTick:
        p.drawPolyline(QPolygonF({{2, 12.5}, {7, 17}, {16, 7}}));
        p.drawPolyline(QPolygonF({{11, 16}, {12, 17}, {21, 7}}));
        break;
    }
    p.restore();
}

ChatIconView::ChatIconView(ChatIcon icon, int size, std::function<QColor(const AppTheme&)> color,
                           QWidget* parent)
    : QWidget(parent), _icon(icon), _color(std::move(color))
{
    setFixedSize(size, size);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
}

void ChatIconView::setIcon(ChatIcon icon)
{
    _icon = icon;
    update();
}

void ChatIconView::setColorOf(std::function<QColor(const AppTheme&)> color)
{
    _color = std::move(color);
    update();
}

void ChatIconView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& theme = activeTheme();
    paintChatIcon(p, _icon, QRectF(rect()), _color ? _color(theme) : theme.colorScheme.onSurface);
}

ChatIconButton::ChatIconButton(ChatIcon icon, const QString& tooltip, std::function<void()> onPressed,
                               QWidget* parent)
    : QWidget(parent), _icon(icon), _onPressed(std::move(onPressed))
{
    setFixedSize(40, 40);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
}

void ChatIconButton::setIcon(ChatIcon icon)
{
    _icon = icon;
    update();
}

void ChatIconButton::setBusy(bool busy)
{
    _busy = busy;
    update();
}

void ChatIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    QColor color = isEnabled() ? chatcolors::accent(theme) : chatcolors::secondary(theme);
    if (!isEnabled()) color.setAlphaF(0.5);
    if (hasFocus()) {
        QColor ring = theme.colorScheme.primary;
        ring.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
    if (_busy) {
        QPen pen(color, 2.4);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawArc(QRectF(10, 10, 20, 20), 90 * 16, -270 * 16);
        return;
    }
    paintChatIcon(p, _icon, QRectF(8, 8, 24, 24), color);
}

void ChatIconButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && isEnabled() && !_busy &&
        _onPressed)
        _onPressed();
}

void ChatIconButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        _onPressed && !_busy) {
        _onPressed();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ChatIconButton::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

// ---- the message text

MessageBody::MessageBody(QString text, Options options, QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _options(std::move(options))
{
    setObjectName(QStringLiteral("messageBody"));
    setMouseTracking(true);
    _doc.setDocumentMargin(0);
    _segments = segmentsOf(_text, _options.names);
    rebuild();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this] { rebuild(); });
    connect(&ThemeHost::instance(), &ThemeHost::textScaleChanged, this, [this] { rebuild(); });
}

void MessageBody::build(QTextDocument& doc, const std::vector<MessageSegment>& segments,
                        const TextStyle& style, const QColor& link, bool tappableLinks, bool tappableMentions)
{
    doc.clear();
    doc.setDefaultFont(style.font(ThemeHost::instance().textScale()));
    QTextCursor cursor(&doc);
    QTextCharFormat base;
    base.setForeground(style.color);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const auto& s = segments[i];
        QTextCharFormat format = base;
        switch (s.kind) {
        case SegmentKind::text:
            break;
        case SegmentKind::link:
            format.setForeground(link);
            format.setFontUnderline(true);
            format.setUnderlineColor(link);
            if (tappableLinks) format.setProperty(kAnchorProperty, int(i));
            break;
        case SegmentKind::mention:
            format.setForeground(link);
            format.setFontWeight(600);
            if (tappableMentions) format.setProperty(kAnchorProperty, int(i));
            break;
        case SegmentKind::tutor:
            format.setForeground(link);
            format.setFontWeight(600);
            break;
        }
        // insertText takes the characters as they are: nothing is read as markup.
        cursor.insertText(s.text, format);
    }
}

void MessageBody::rebuild()
{
    const AppTheme& theme = activeTheme();
    const TextStyle style = _options.style ? _options.style(theme) : theme.textTheme.bodyMedium;
    build(_doc, _segments, style, chatcolors::linkBlue(theme), bool(_options.onLink),
          bool(_options.onPerson));
    updateGeometry();
    update();
}

int MessageBody::heightForWidth(int width) const
{
    _doc.setTextWidth(width);
    return int(std::ceil(_doc.size().height()));
}

QSize MessageBody::sizeHint() const
{
    _doc.setTextWidth(-1);
    const QSizeF ideal = _doc.size();
    return {int(std::ceil(ideal.width())) + 1, int(std::ceil(ideal.height()))};
}

QSize MessageBody::minimumSizeHint() const { return {40, 16}; }

void MessageBody::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    _doc.setTextWidth(width());
    _doc.drawContents(&p, QRectF(rect()));
}

std::optional<int> MessageBody::segmentAt(const QPoint& point) const
{
    _doc.setTextWidth(width());
    const int position = _doc.documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0) return std::nullopt;
    QTextCursor cursor(&_doc);
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QVariant anchor = cursor.charFormat().property(kAnchorProperty);
    if (!anchor.isValid()) return std::nullopt;
    return anchor.toInt();
}

void MessageBody::mouseMoveEvent(QMouseEvent* e)
{
    setCursor(segmentAt(e->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(e);
}

void MessageBody::mouseReleaseEvent(QMouseEvent* e)
{
    const auto index = e->button() == Qt::LeftButton ? segmentAt(e->position().toPoint()) : std::nullopt;
    if (!index || *index >= int(_segments.size())) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const auto& s = _segments[std::size_t(*index)];
    if (s.kind == SegmentKind::link && _options.onLink && s.target) _options.onLink(*s.target);
    if (s.kind == SegmentKind::mention && _options.onPerson && s.target)
        _options.onPerson(*s.target, s.text.mid(1));
    e->accept();
}

void MessageBody::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) rebuild();
    QWidget::changeEvent(e);
}

// ---- the reply quote

ReplyQuote::ReplyQuote(const qm::api::ReplyPreviewDto& reply, std::function<void()> onTap,
                       std::function<void()> onCancel, std::optional<QString> note, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)), _hidden(reply.hidden.value_or(false))
{
    setObjectName(QStringLiteral("replyQuote"));
    const bool deleted = reply.deleted.value_or(false);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    if (!_hidden && !reply.authorName.value_or(QString()).isEmpty()) {
        auto* author = new QMLabel(*reply.authorName, [](const AppTheme& t) {
            return t.textTheme.labelMedium.withColor(chatcolors::accent(t));
        });
        author->setTextFormat(Qt::PlainText);
        column->addWidget(author);
    }
    QLabel* quoted = nullptr;
    if (_hidden || deleted) {
        quoted = chatSmallLabel(_hidden ? QStringLiteral("A message you can't see")
                                        : QStringLiteral("Message removed"), true);
    } else {
        quoted = new QMLabel(reply.excerpt.value_or(QString()),
                             [](const AppTheme& t) { return t.textTheme.bodySmall; });
        quoted->setTextFormat(Qt::PlainText);
        quoted->setWordWrap(true);
        // At most two lines, read from the top: a longer excerpt ends at the second line.
        quoted->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        quoted->setMaximumHeight(quoted->fontMetrics().lineSpacing() * 2);
    }
    column->addWidget(quoted);
    if (note) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(new ChatIconView(ChatIcon::eye, 12, chatcolors::secondary));
        row->addWidget(chatSmallLabel(*note));
        row->addStretch();
        column->addLayout(row);
    }
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(11, 6, 6, 6);
    outer->addLayout(column, 1);
    if (onCancel) {
        auto* cancel = new QMIconButton(QMIconKind::close, QStringLiteral("Cancel reply"));
        cancel->setObjectName(QStringLiteral("cancelReply"));
        QObject::connect(cancel, &QAbstractButton::clicked, this, [onCancel] { onCancel(); });
        outer->addWidget(cancel, 0, Qt::AlignTop);
    }
    if (_onTap && !_hidden) setCursor(Qt::PointingHandCursor);
}

void ReplyQuote::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    QColor tint = theme.colorScheme.onSurface;
    tint.setAlphaF(0.06);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(clip, tint);
    p.setClipPath(clip);
    p.fillRect(QRect(0, 0, 3, height()), theme.colorScheme.primary);
}

void ReplyQuote::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && _onTap && !_hidden) {
        _onTap();
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// ---- pictures

namespace {

QCoro::Task<> lookUpPicture(QPointer<MessagePicture> widget, std::shared_ptr<ChatAttachmentService> pictures,
                            QString channelId, QString attachmentId, std::function<void(QImage)> done)
{
    std::optional<QString> file;
    try {
        file = co_await pictures->fileFor(channelId, attachmentId);
    } catch (...) {}
    if (!widget) co_return;
    QImage image;
    if (file) {
        QImageReader reader(*file);
        reader.setAutoTransform(true);
        image = reader.read();
    }
    done(image);
}

} // namespace

MessagePicture::MessagePicture(QString channelId, qm::api::AttachmentDto attachment,
                               std::shared_ptr<ChatAttachmentService> pictures, QWidget* parent)
    : QWidget(parent), _attachment(std::move(attachment))
{
    setObjectName(QStringLiteral("messagePicture"));
    const qint64 w = _attachment.width.value_or(1);
    const qint64 h = _attachment.height.value_or(1);
    _ratio = (w < 1 || h < 1) ? 1.0 : double(w) / double(h);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(_attachment.altText.value_or(QStringLiteral("Picture")));
    if (_attachment.id && pictures) {
        _looking = true;
        QPointer<MessagePicture> self(this);
        detach(lookUpPicture(self, pictures, channelId, *_attachment.id,
                             [self](QImage image) {
                                 if (!self) return;
                                 self->_looking = false;
                                 self->_image = std::move(image);
                                 if (!self->_image.isNull()) self->setCursor(Qt::PointingHandCursor);
                                 self->update();
                             }),
               lcChatParts(), QStringLiteral("show a chat picture"));
    }
}

int MessagePicture::heightForWidth(int width) const { return int(std::round(std::min(width, 280) / _ratio)); }

QSize MessagePicture::sizeHint() const { return {280, heightForWidth(280)}; }

void MessagePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const AppTheme& theme = activeTheme();
    const int w = std::min(width(), 280);
    const QRectF frame(0, 0, w, std::round(w / _ratio));
    QPainterPath clip;
    clip.addRoundedRect(frame, 12, 12);
    p.setClipPath(clip);
    if (_image.isNull()) {
        QColor faint = theme.colorScheme.onSurface;
        faint.setAlphaF(0.08);
        p.fillRect(frame, faint);
        p.setPen(chatcolors::secondary(theme));
        if (_looking) {
            QPen pen(chatcolors::secondary(theme), 2);
            p.setPen(pen);
            p.drawArc(QRectF(frame.center() - QPointF(9, 9), QSizeF(18, 18)), 90 * 16, -270 * 16);
        } else {
            p.setFont(theme.textTheme.bodySmall.font(ThemeHost::instance().textScale()));
            p.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap,
                       _attachment.altText.value_or(QStringLiteral("Picture unavailable")));
        }
        return;
    }
    // Cropped to cover the frame.
    const QSizeF scaled = QSizeF(_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(frame.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    p.drawImage(target, _image);
}

void MessagePicture::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        _pressAt = e->position();
        _held.start();
    }
    // The tile under it sees the press too: a drag swipes the bubble, a long press opens the menu.
    e->ignore();
}

void MessagePicture::mouseReleaseEvent(QMouseEvent* e)
{
    // The tile sees the release as well (it ends its swipe and its long press).
    e->ignore();
    const std::optional<QPointF> from = std::exchange(_pressAt, std::nullopt);
    if (e->button() != Qt::LeftButton || _image.isNull() || !from) return;
    // Only a tap opens the picture: not the end of a swipe, nor of a press that opened the menu.
    const QPointF moved = e->position() - *from;
    if (std::abs(moved.x()) > 8 || std::abs(moved.y()) > 8 || _held.elapsed() >= kChatLongPressMs) return;
    // The navigator the tile's page stands on; a picture on no page opens on the app's one.
    Navigator* navigator = nullptr;
    for (QWidget* w = parentWidget(); w && !navigator; w = w->parentWidget())
        navigator = qobject_cast<Navigator*>(w);
    showPictureWhole(navigator ? navigator : Navigator::instance(), _image,
                     _attachment.altText.value_or(QStringLiteral("Picture")));
}

// ---- the picture shown whole

namespace {

constexpr double kPictureWheelStep = 1.2;   // one notch of the wheel
constexpr double kPictureKeyStep = 1.25;    // + and -
constexpr double kPictureDoubleClickZoom = 2.5;
constexpr double kPictureArrowStep = 48;    // an arrow key's pan

// The page's bar: black, whatever the theme, with the white back arrow alone.
class PictureBar : public QMAppBar
{
public:
    explicit PictureBar(QWidget* back)
        : QMAppBar(QString(), QMAppBarOptions{.leading = back, .automaticallyImplyLeading = false,
                                              .showGlobalActions = false})
    {
        setObjectName(QStringLiteral("pictureBar"));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

class PicturePage : public QWidget
{
public:
    PicturePage(Navigator* navigator, const QImage& image, const QString& description)
        : _navigator(navigator)
    {
        setObjectName(QStringLiteral("picturePage"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::black);
        setPalette(pal);
        auto* back = new QMIconButton(QMIconKind::arrowBack, BackArrow::label);
        back->setObjectName(BackArrow::objectName);
        back->setColor(Qt::white);
        connect(back, &QAbstractButton::clicked, this, [this] { leave(); });
        _viewer = new PictureViewer(image, description);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new PictureBar(back));
        column->addWidget(_viewer, 1);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        _viewer->setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            leave();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }

private:
    void leave()
    {
        if (_navigator && _navigator->currentPage() == this) _navigator->back();
    }

    QPointer<Navigator> _navigator;
    PictureViewer* _viewer = nullptr;
};

} // namespace

void showPictureWhole(Navigator* navigator, const QImage& image, const QString& description)
{
    if (!navigator || image.isNull()) return;
    QPointer<Navigator> on(navigator);
    navigator->pushView([on, image, description](const RouteContext&) -> QWidget* {
        return new PicturePage(on.data(), image, description);
    });
}

PictureViewer::PictureViewer(QImage image, QString description, QWidget* parent)
    : QWidget(parent), _image(std::move(image))
{
    setObjectName(QStringLiteral("pictureViewer"));
    setAccessibleName(description);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    showCursor();
}

QSizeF PictureViewer::fitted() const
{
    if (_image.isNull() || width() <= 0 || height() <= 0) return {};
    return QSizeF(_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
}

QRectF PictureViewer::pictureRect() const
{
    const QSizeF shown = fitted() * _zoom;
    const QPointF centre = QPointF(width() / 2.0, height() / 2.0) + _pan;
    return {centre - QPointF(shown.width() / 2, shown.height() / 2), shown};
}

void PictureViewer::keepInside()
{
    // Along each side, a picture wider than the viewer moves at most until its edge meets the
    // viewer's; one that fits stays centred.
    const QSizeF shown = fitted() * _zoom;
    const double x = std::max(0.0, (shown.width() - width()) / 2);
    const double y = std::max(0.0, (shown.height() - height()) / 2);
    _pan = QPointF(std::clamp(_pan.x(), -x, x), std::clamp(_pan.y(), -y, y));
}

void PictureViewer::showCursor()
{
    if (_dragFrom)
        setCursor(Qt::ClosedHandCursor);
    else if (_zoom > 1.0)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void PictureViewer::zoomBy(double factor, QPointF at)
{
    const double zoom = std::clamp(_zoom * factor, 1.0, kMaxZoom);
    if (zoom == _zoom) return;
    // The centre moves so that the point under `at` stays there.
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF centre = middle + _pan;
    _pan = at - (at - centre) * (zoom / _zoom) - middle;
    _zoom = zoom;
    keepInside();
    showCursor();
    update();
}

void PictureViewer::panBy(QPointF delta)
{
    _pan += delta;
    keepInside();
    update();
}

bool PictureViewer::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(e);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            zoomBy(1.0 + gesture->value(), gesture->position());
            return true;
        }
    }
    return QWidget::event(e);
}

void PictureViewer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), _image);
}

void PictureViewer::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    keepInside();
}

void PictureViewer::wheelEvent(QWheelEvent* e)
{
    const int notches = e->angleDelta().y();
    if (notches == 0) return QWidget::wheelEvent(e);
    zoomBy(std::pow(kPictureWheelStep, notches / 120.0), e->position());
    e->accept();
}

void PictureViewer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    _dragFrom = e->position();
    if (_zoom > 1.0) showCursor();
}

void PictureViewer::mouseMoveEvent(QMouseEvent* e)
{
    if (!_dragFrom) return QWidget::mouseMoveEvent(e);
    const QPointF delta = e->position() - *_dragFrom;
    _dragFrom = e->position();
    if (_zoom > 1.0) panBy(delta);
}

void PictureViewer::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    _dragFrom.reset();
    showCursor();
}

void PictureViewer::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    // In close on the point, or back to the whole picture.
    zoomBy(_zoom > 1.0 ? 1.0 / _zoom : kPictureDoubleClickZoom, e->position());
}

void PictureViewer::keyPressEvent(QKeyEvent* e)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kPictureKeyStep, middle);
        break;
    case Qt::Key_Minus:
        zoomBy(1.0 / kPictureKeyStep, middle);
        break;
    case Qt::Key_0:
        zoomBy(1.0 / _zoom, middle);
        break;
    case Qt::Key_Left:
        panBy({kPictureArrowStep, 0});
        break;
    case Qt::Key_Right:
        panBy({-kPictureArrowStep, 0});
        break;
    case Qt::Key_Up:
        panBy({0, kPictureArrowStep});
        break;
    case Qt::Key_Down:
        panBy({0, -kPictureArrowStep});
        break;
    default:
        return QWidget::keyPressEvent(e);
    }
    e->accept();
}

// ---- ticks, labels, banner

ReceiptTicks::ReceiptTicks(const QString& receipt, QWidget* parent) : QWidget(parent), _receipt(receipt)
{
    setObjectName(QStringLiteral("receiptTicks"));
    setFixedSize(18, 14);
    setAccessibleName(receipt == QLatin1String("READ") ? QStringLiteral("Read")
                                                       : receipt == QLatin1String("DELIVERED")
                      ? QStringLiteral("Delivered")
                      : QStringLiteral("Sent"));
}

void ReceiptTicks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppTheme& theme = activeTheme();
    const bool read = _receipt == QLatin1String("READ");
    const bool both = read || _receipt == QLatin1String("DELIVERED");
    paintChatIcon(p, both ? ChatIcon::doubleTick : ChatIcon::tick, QRectF(2, 0, 14, 14),
                  read ? chatcolors::linkBlue(theme) : chatcolors::secondary(theme));
}

PersonName* themedPersonName(PersonNameInput input, std::function<TextStyle(const AppTheme&)> style)
{
    input.style = style(activeTheme());
    auto* name = new PersonName(input);
    watchTheme(name, [name, input, style]() mutable {
        input.style = style(activeTheme());
        name->setInput(input);
    });
    return name;
}

QWidget* chatSpinnerPage(const QString& spinnerName)
{
    auto* box = new QWidget;
    auto* spinner = new QMSpinner(kChatSpinnerSize);
    spinner->setObjectName(spinnerName);
    (new QVBoxLayout(box))->addWidget(spinner, 0, Qt::AlignCenter);
    return box;
}

QWidget* forwardedLabel()
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("forwardedLabel"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(4);
    row->addWidget(new ChatIconView(ChatIcon::forward, 14, chatcolors::secondary));
    row->addWidget(new QMLabel(QStringLiteral("Forwarded"), [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(chatcolors::secondary(t)).withItalic();
    }));
    row->addStretch();
    return box;
}

namespace {

class OversightBanner : public QWidget
{
public:
    OversightBanner()
    {
        setObjectName(QStringLiteral("chatOversightBanner"));
        const QString text = QStringLiteral(
            "Your school or provider requires it, so the tutors of this Vask can see every message here — not only "
            "the ones that start with @tutor.");
        setAccessibleName(QStringLiteral("Staff can read this chat. ") + text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(12);
        row->addWidget(new ChatIconView(ChatIcon::eye, 20, [](const AppTheme&) { return chatcolors::amber; }),
                       0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(new QMLabel(QStringLiteral("Staff can read this chat"), [](const AppTheme& t) {
            return t.textTheme.titleSmall;
        }));
        auto* body = new QMLabel(text, [](const AppTheme& t) { return t.textTheme.bodySmall; });
        body->setWordWrap(true);
        column->addWidget(body);
        row->addLayout(column, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QColor tint = chatcolors::amber;
        tint.setAlphaF(0.14);
        p.fillRect(rect(), tint);
    }
};

} // namespace

QWidget* oversightBanner() { return new OversightBanner; }

} // namespace qm
