#pragma once
// The small pieces a message bubble and the composer are made of: the message text with its
// links, mentions and tutor tag (MessageBody, drawn from character formats, never HTML), the
// reply quote, a message's picture, the read ticks, the forwarded line, the oversight banner and
// the chat's own icons.
#include "app/core/shared_ui/chat_text_parts.h"
#include "app/features/chat/message_text.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include "quillmere_api_client/model/attachment_dto.h"
#include "quillmere_api_client/model/reply_preview_dto.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTextDocument>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLayout;
class QTextBrowser;

namespace qm {

class ChatAttachmentService;
class Navigator;

// Icons the kit does not draw.
enum class ChatIcon {
    send,
    picture,
    camera,
    poll,
    reply,
    forward,
    eye,
    pause,
    megaphone,
    moon,
    mute,
    shield,
    archive,
    bin,
    textFields,
    at,
    tick,
    doubleTick
};
void paintChatIcon(QPainter& painter, ChatIcon icon, const QRectF& rect, const QColor& color);
class ChatIconView : public QWidget
{
    Q_OBJECT
public:
    ChatIconView(ChatIcon icon, int size, std::function<QColor(const AppTheme&)> color,
                 QWidget* parent = nullptr);
    void setIcon(ChatIcon icon);
    void setColorOf(std::function<QColor(const AppTheme&)> color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ChatIcon _icon;
    std::function<QColor(const AppTheme&)> _color;
};
// An icon button with a chat icon.
class ChatIconButton : public QWidget
{
    Q_OBJECT
public:
    ChatIconButton(ChatIcon icon, const QString& tooltip, std::function<void()> onPressed,
                   QWidget* parent = nullptr);
    void setIcon(ChatIcon icon);
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;

private:
    ChatIcon _icon;
    std::function<void()> _onPressed;
    bool _busy = false;
};

// The text of a message as one document of spans.
class MessageBody : public QWidget
{
    Q_OBJECT
public:
    using Names = std::vector<std::pair<QString, QString>>;
    struct Options
    {
        Names names;
        std::function<TextStyle(const AppTheme&)> style; // none: body medium
        std::function<void(QString)> onLink;
        std::function<void(QString, QString)> onPerson;
    };
    MessageBody(QString text, Options options, QWidget* parent = nullptr);

    const std::vector<MessageSegment>& segments() const { return _segments; }
    QTextDocument* document() { return &_doc; }
    QString plainText() const { return _doc.toPlainText(); }
    // Fills a document with the spans of `segments` in `style`.
    static void build(QTextDocument& doc, const std::vector<MessageSegment>& segments, const TextStyle& style,
                      const QColor& link, bool tappableLinks, bool tappableMentions);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void rebuild();
    std::optional<int> segmentAt(const QPoint& point) const;

    QString _text;
    Options _options;
    std::vector<MessageSegment> _segments;
    mutable QTextDocument _doc;
};

// The reply preview of a message, or of the composer's reply.
class ReplyQuote : public QWidget
{
    Q_OBJECT
public:
    ReplyQuote(const qm::api::ReplyPreviewDto& reply, std::function<void()> onTap,
               std::function<void()> onCancel, std::optional<QString> note, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    std::function<void()> _onTap;
    bool _hidden = false;
};

// A message's picture from the chat picture cache; a tap opens it full screen.
// A press held this long on a message opens its menu; a shorter one is a tap.
inline constexpr int kChatLongPressMs = 500;

class MessagePicture : public QWidget
{
    Q_OBJECT
public:
    MessagePicture(QString channelId, qm::api::AttachmentDto attachment,
                   std::shared_ptr<ChatAttachmentService> pictures, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    bool loaded() const { return !_image.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    qm::api::AttachmentDto _attachment;
    QImage _image;
    std::optional<QPointF> _pressAt;
    QElapsedTimer _held;
    bool _looking = false;
    double _ratio = 1;
};

// The picture shown whole: centred on black, zoomed up to 5 times by the wheel, a pinch, a double
// click or + and - (0 goes back to the whole picture), and, while zoomed, panned by a drag or the
// arrow keys, never past the picture's edges.
class PictureViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 5.0;

    PictureViewer(QImage image, QString description, QWidget* parent = nullptr);
    double zoom() const { return _zoom; }
    QPointF pan() const { return _pan; }
    // Where the picture is drawn: fitted whole into the viewer at zoom 1, then zoomed and panned.
    QRectF pictureRect() const;
    // Zooms by `factor`, kept between 1 and kMaxZoom, holding the picture's point under `at`
    // where it is.
    void zoomBy(double factor, QPointF at);
    void panBy(QPointF delta);

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QSizeF fitted() const;
    void keepInside();
    void showCursor();

    QImage _image;
    double _zoom = 1.0;
    QPointF _pan;
    std::optional<QPointF> _dragFrom;
};

// Pushes the page of a picture shown whole on `navigator`: black, under a black bar whose white
// back arrow closes it. Nothing opens without a navigator.
void showPictureWhole(Navigator* navigator, const QImage& image, const QString& description);

// The delivery mark of one's own message: "READ" blue double, "DELIVERED" grey double, else one.
class ReceiptTicks : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptTicks(const QString& receipt, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {18, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _receipt;
};

QWidget* forwardedLabel();
// "Staff can read this chat", full width, amber.
QWidget* oversightBanner();
// A page with the chat's loading spinner (named `spinnerName`) in its middle.
QWidget* chatSpinnerPage(const QString& spinnerName);
// A person's name whose text style is taken from the theme again whenever it changes.
class PersonName* themedPersonName(struct PersonNameInput input,
                                   std::function<TextStyle(const AppTheme&)> style);

} // namespace qm
