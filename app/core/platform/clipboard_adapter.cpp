#include "app/core/platform/clipboard_adapter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace qm {

namespace {
const QString pngType = QStringLiteral("image/png");
const QString textType = QStringLiteral("text/plain");
} // namespace

std::optional<QString> ClipboardAdapter::textOf(const QMimeData* data)
{
    // Only "text/plain": QMimeData also reads copied files' addresses (a file copied in the file
    // manager) as text, which would paste "file:///..." instead of the picture.
    if (!data || !data->hasFormat(textType)) return std::nullopt;
    return data->text();
}

bool ClipboardAdapter::hasTextIn(const QMimeData* data)
{
    const std::optional<QString> text = textOf(data);
    return text && !text->isEmpty();
}

std::optional<QByteArray> ClipboardAdapter::pictureOf(const QMimeData* data)
{
    if (!data) return std::nullopt;
    if (data->hasFormat(pngType)) {
        const QByteArray bytes = data->data(pngType);
        if (!bytes.isEmpty()) return bytes;
    }
    if (!data->hasImage()) return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) return std::nullopt;
    return bytes;
}

QStringList ClipboardAdapter::filesOf(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) files.append(url.toLocalFile());
    }
    return files;
}

const QMimeData* ClipboardAdapter::mimeData() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

void ClipboardAdapter::setText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

QCoro::Task<> ClipboardAdapter::copy(QString text)
{
    setText(text);
    co_return;
}

QCoro::Task<std::optional<QString>> ClipboardAdapter::paste() { co_return textOf(mimeData()); }

QCoro::Task<bool> ClipboardAdapter::hasText() { co_return hasTextIn(mimeData()); }

QCoro::Task<std::optional<QByteArray>> ClipboardAdapter::pictureBytes() { co_return pictureOf(mimeData()); }

QCoro::Task<QStringList> ClipboardAdapter::copiedFiles() { co_return filesOf(mimeData()); }

} // namespace qm
