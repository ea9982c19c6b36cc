#include "app/core/platform/share_service.h"

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>

#include <exception>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcShare, "ShareService")

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Kept out of the coroutines so their frames hold no logging locals.
void warnShareFailed(const char* what, std::exception_ptr error)
{
    qCWarning(lcShare).noquote() << what << describe(error);
}

} // namespace

QCoro::Task<> UnavailableShareBackend::shareText(QString)
{
    throw ShareUnavailableError("sharing is not available on this device");
    co_return;
}

QCoro::Task<> UnavailableShareBackend::shareFiles(std::vector<SharedFile>, QString)
{
    throw ShareUnavailableError("sharing is not available on this device");
    co_return;
}

namespace {

std::function<std::shared_ptr<ShareBackend>()>& defaultShareBackend()
{
    static std::function<std::shared_ptr<ShareBackend>()> make;
    return make;
}

std::shared_ptr<ShareBackend> makeDefaultShareBackend()
{
    if (const auto& make = defaultShareBackend()) {
        if (auto backend = make()) return backend;
    }
    return std::make_shared<UnavailableShareBackend>();
}

} // namespace

void ShareService::installDefaultBackend(std::function<std::shared_ptr<ShareBackend>()> make)
{
    defaultShareBackend() = std::move(make);
}

ShareService::ShareService(std::shared_ptr<ShareBackend> backend)
    : _backend(backend ? std::move(backend) : makeDefaultShareBackend())
{}

QCoro::Task<bool> ShareService::shareText(QString text)
{
    auto backend = _backend;
    std::exception_ptr failure;
    try {
        co_await backend->shareText(text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    warnShareFailed("Text share unavailable", failure);
    co_return false;
}

QByteArray ShareService::renderPng(QWidget& widget)
{
    const QSize size = widget.size();
    if (size.isEmpty()) return {};
    QByteArray bytes;
    {
        QPixmap picture(size * imagePixelRatio);
        picture.setDevicePixelRatio(imagePixelRatio);
        picture.fill(Qt::transparent);
        widget.render(&picture);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) bytes.clear();
    } // the picture is released here whether or not the encoding worked
    return bytes;
}

QCoro::Task<bool> ShareService::shareBoundaryAsImage(QPointer<QWidget> boundary, QString text)
{
    // Nothing to capture: the component is gone or not on screen. Not a failure worth a warning.
    if (!boundary || !boundary->isVisible()) co_return false;

    auto backend = _backend;
    std::exception_ptr failure;
    try {
        QByteArray png = renderPng(*boundary);
        if (png.isEmpty()) throw std::runtime_error("the picture could not be encoded");
        std::vector<SharedFile> files;
        files.push_back(SharedFile{imageFileName, std::move(png), QStringLiteral("image/png")});
        co_await backend->shareFiles(std::move(files), text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    warnShareFailed("Image share unavailable; caller should fall back to text", failure);
    co_return false;
}

} // namespace qm
