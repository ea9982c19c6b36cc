#include "app/core/content/material_viewer_service.h"

#include "app/core/http/network_send_adapter.h"
#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QBuffer>
#include <QCoro/QCoroSignal>
#include <QPdfDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace qm {

// ---- Pages

MaterialPage::MaterialPage(std::weak_ptr<MaterialPageRenderer> renderer, int index, QSizeF pointSize)
    : _renderer(std::move(renderer)), _index(index), _pointSize(pointSize)
{}

double MaterialPage::aspectRatio() const
{
    if (!(_pointSize.height() > 0.0) || !(_pointSize.width() > 0.0)) return kFallbackAspectRatio;
    return _pointSize.width() / _pointSize.height();
}

QSize MaterialPage::renderSize(QSize box) const
{
    if (box.width() <= 0 || box.height() <= 0) return {};
    const double ratio = aspectRatio();
    double width = box.width();
    double height = width / ratio;
    if (height > box.height()) {
        height = box.height();
        width = height * ratio;
    }
    // No more pixels than the page holds at the highest resolution drawn.
    if (_pointSize.width() > 0.0) {
        const double widest = _pointSize.width() * kMaxDpi / kPointsPerInch;
        if (width > widest) {
            width = widest;
            height = width / ratio;
        }
    }
    return QSize(std::max(1, int(std::floor(width))), std::max(1, int(std::floor(height))));
}

QImage MaterialPage::render(QSize box) const
{
    const QSize pixels = renderSize(box);
    if (pixels.isEmpty()) return {};
    const auto renderer = _renderer.lock();
    if (!renderer) return {};
    return renderer->renderPage(_index, pixels);
}

// ---- Errors

UnsupportedMaterialError::UnsupportedMaterialError(const QString& message)
    : std::logic_error(message.toStdString()), _message(message)
{}

MaterialOpenError::MaterialOpenError(const QString& message)
    : std::runtime_error(message.toStdString()), _message(message)
{}

// ---- The PDF document

// Named (not anonymous), since the opener's coroutine frame holds one.
namespace material_viewer_internal {

// Holds the bytes, the buffer over them and the renderer's document; nothing leaves memory.
class PdfMaterialDocument final : public MaterialDocument,
                                  public MaterialPageRenderer,
                                  public std::enable_shared_from_this<PdfMaterialDocument>
{
public:
    explicit PdfMaterialDocument(QByteArray bytes) : _bytes(std::move(bytes)), _buffer(&_bytes)
    {
        // Names the source after this byte buffer (a number, never a path).
        _buffer.setObjectName(QStringLiteral("material-%1").arg(quintptr(_bytes.constData())));
        _buffer.open(QIODevice::ReadOnly);
    }

    QPdfDocument& pdf() { return _pdf; }
    QBuffer& buffer() { return _buffer; }

    int pageCount() const override { return _closed ? 0 : _pdf.pageCount(); }

    MaterialPage pageAt(int index) const override
    {
        if (index < 0 || index >= pageCount()) throw std::out_of_range("no such page in the material");
        auto self = std::const_pointer_cast<PdfMaterialDocument>(shared_from_this());
        return MaterialPage(std::weak_ptr<MaterialPageRenderer>(self), index, _pdf.pagePointSize(index));
    }

    QImage renderPage(int index, QSize pixels) override
    {
        if (_closed || index < 0 || index >= _pdf.pageCount()) return {};
        return _pdf.render(index, pixels);
    }

    QCoro::Task<> dispose() override
    {
        close();
        co_return;
    }

    void close()
    {
        if (_closed) return;
        _closed = true;
        _pdf.close();
        _buffer.close();
        _bytes = QByteArray();
    }

private:
    QByteArray _bytes;
    QBuffer _buffer;
    QPdfDocument _pdf{nullptr};
    bool _closed = false;
};

} // namespace material_viewer_internal

using material_viewer_internal::PdfMaterialDocument;

QCoro::Task<std::shared_ptr<MaterialDocument>> PdfMaterialDocumentOpener::open(QByteArray bytes,
                                                                               QString contentType)
{
    if (contentType != kPdfContentType) throw UnsupportedMaterialError(kOnlyPdfMessage);
    // QPdfDocument sets the renderer up on first use; the bytes stay in the buffer.
    auto document = std::make_shared<PdfMaterialDocument>(std::move(bytes));
    QPdfDocument& pdf = document->pdf();
    pdf.load(&document->buffer());
    while (pdf.status() == QPdfDocument::Status::Loading) {
        co_await qCoro(&pdf, &QPdfDocument::statusChanged);
    }
    if (pdf.status() != QPdfDocument::Status::Ready) {
        document->close();
        throw MaterialOpenError(kUnreadableMessage);
    }
    co_return document;
}

// ---- The service

namespace {

bool isReadLink(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace

std::shared_ptr<qm::api::Transport> MaterialViewerService::makePlainClient()
{
    SendTimeouts timeouts;
    timeouts.connect = kConnectTimeout;
    timeouts.send = kConnectTimeout;
    timeouts.receive = kReceiveTimeout;
    // No base address: every request names its whole address.
    return std::make_shared<NetworkSendAdapter>(QUrl(), timeouts);
}

MaterialViewerService::MaterialViewerService(std::shared_ptr<qm::api::ResourcesApi> resources)
    : MaterialViewerService(std::move(resources), Options{})
{}

MaterialViewerService::MaterialViewerService(std::shared_ptr<qm::api::ResourcesApi> resources,
                                             Options options)
    : _resources(std::move(resources)),
      _download(options.download ? std::move(options.download) : makePlainClient()),
      _opener(options.opener ? std::move(options.opener) : std::make_shared<PdfMaterialDocumentOpener>())
{}

QCoro::Task<std::shared_ptr<MaterialDocument>> MaterialViewerService::open(QString resourceId)
{
    const auto answer = co_await _resources->viewResource(std::move(resourceId));
    if (!answer.value) throw ServiceStateError(kNoReadLinkMessage);
    const qm::api::ResourceViewLink link = *answer.value;
    const QUrl url(link.url, QUrl::StrictMode);
    if (!isReadLink(url)) throw ServiceStateError(kNoReadLinkMessage);

    qm::api::ApiRequest request;
    request.method = QByteArrayLiteral("GET");
    request.path = QString::fromLatin1(url.toEncoded());
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/pdf")});
    const qm::api::ApiRequest sent = request;
    qm::api::RawResponse raw = co_await _download->send(std::move(request));
    if (raw.statusCode < 200 || raw.statusCode > 299) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, sent,
                                    QStringLiteral("The material storage answered %1.").arg(raw.statusCode),
                                                   raw);
    }
    if (raw.body.isEmpty()) throw ServiceStateError(kEmptyMessage);
    // QByteArray is one contiguous buffer: handed on as it is.
    QByteArray bytes = std::move(raw.body);
    auto opening = _opener->open(std::move(bytes), link.contentType);
    co_return co_await std::move(opening);
}

} // namespace qm
