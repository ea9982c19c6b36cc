#pragma once
// MaterialViewerService: opens a study material (a resource's file) for reading inside the
// application. The file is fetched through a short-lived signed read link into memory and
// opened from there as a PDF; it is never written to a file, a cache or a temporary folder.
//
//   auto viewer = registry.find<qm::MaterialViewerService>();
//   std::shared_ptr<qm::MaterialDocument> doc = co_await viewer->open(resourceId);
//   ...                                        // show doc->pageAt(i) in MaterialPageViews
//   co_await doc->dispose();                   // the caller owns the document
//
// open():
//   1. GET "/api/v1/resources/{resourceId}/view" (the read link: url, contentType, expiresAt);
//      no body: ServiceStateError "No read link for this material" (also for a link that is
//      not an http or https address);
//   2. GET the link through a plain client of the service's own (no base address, token,
//      cache or other hooks; connect 20 s, receive 60 s); a status outside 2xx fails with an
//      ApiException of kind BadResponse;
//   3. no bytes: ServiceStateError "This material came back empty", before the renderer;
//   4. the bytes, as they came (one buffer, no copy), go to the opener with the link's content
//      type (the type the server declares for the resource, not the download's own header).
// PdfMaterialDocumentOpener refuses any content type but exactly "application/pdf"
// (UnsupportedMaterialError "Only a PDF can be read here") and fails with MaterialOpenError when
// the renderer cannot open the bytes. Every failure passes to the caller unchanged. The service
// keeps nothing between calls. UI thread only.
#include "app/core/content/material_document.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/src/transport.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace qm {

class UnsupportedMaterialError : public std::logic_error
{
public:
    explicit UnsupportedMaterialError(const QString& message);
    const QString& message() const { return _message; }

private:
    QString _message;
};

class MaterialOpenError : public std::runtime_error
{
public:
    explicit MaterialOpenError(const QString& message);
    const QString& message() const { return _message; }

private:
    QString _message;
};

// Turns bytes held in memory into a document.
class MaterialDocumentOpener
{
public:
    virtual ~MaterialDocumentOpener() = default;
    [[nodiscard]] virtual QCoro::Task<std::shared_ptr<MaterialDocument>> open(QByteArray bytes,
                                                                              QString contentType) = 0;
};

// The opener over QtPdf (PDFium), reading the bytes through a QBuffer.
class PdfMaterialDocumentOpener : public MaterialDocumentOpener
{
public:
    static inline const QString kPdfContentType = QStringLiteral("application/pdf");
    static inline const QString kOnlyPdfMessage = QStringLiteral("Only a PDF can be read here");
    static inline const QString kUnreadableMessage = QStringLiteral("This material could not be opened");

    [[nodiscard]] QCoro::Task<std::shared_ptr<MaterialDocument>> open(QByteArray bytes,
                                                                      QString contentType) override;
};

class MaterialViewerService
{
public:
    static constexpr std::chrono::seconds kConnectTimeout{20};
    static constexpr std::chrono::seconds kReceiveTimeout{60};
    static inline const QString kNoReadLinkMessage = QStringLiteral("No read link for this material");
    static inline const QString kEmptyMessage = QStringLiteral("This material came back empty");

    struct Options
    {
        // The plain download client; none: a NetworkSendAdapter of its own with the time-outs above.
        std::shared_ptr<qm::api::Transport> download;
        // None: a PdfMaterialDocumentOpener.
        std::shared_ptr<MaterialDocumentOpener> opener;
    };

    explicit MaterialViewerService(std::shared_ptr<qm::api::ResourcesApi> resources);
    MaterialViewerService(std::shared_ptr<qm::api::ResourcesApi> resources, Options options);

    [[nodiscard]] QCoro::Task<std::shared_ptr<MaterialDocument>> open(QString resourceId);

    // The plain client the service makes when none is given.
    static std::shared_ptr<qm::api::Transport> makePlainClient();

private:
    std::shared_ptr<qm::api::ResourcesApi> _resources;
    std::shared_ptr<qm::api::Transport> _download;
    std::shared_ptr<MaterialDocumentOpener> _opener;
};

} // namespace qm
