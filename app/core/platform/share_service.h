#pragma once
// ShareService: the one way screens hand text or a picture of a part of the screen to the
// platform's share facility.
//
//   qm::ShareService share;
//   if (!co_await share.shareBoundaryAsImage(resultCard, caption))   // the card as a PNG
//       co_await share.shareText(caption);                           // fall back to text
//
// shareText() answers true unless the platform reports sharing unavailable (a share sheet the
// user dismisses still counts); failures are logged as a warning "Text share unavailable" and
// answer false. shareBoundaryAsImage() renders the widget at three device pixels per logical
// pixel, encodes it as PNG and shares it as the file "quillmere-result.png" with the text; it
// answers false without logging when the widget is gone or not shown, and false with the
// warning "Image share unavailable; caller should fall back to text" on any other failure.
// Logger "ShareService".
//
// The share facility itself is a ShareBackend. Start-up installs the desktop's one as the
// default (ShareService::installDefaultBackend): on Windows the system share sheet
// (system_share_sheet.h), which falls back to the share dialog of app/core/widgets/share_dialog.h
// when it cannot open; elsewhere that dialog, which offers what the desktop can do. A
// ShareService made without a backend takes it, or, when none is installed,
// UnavailableShareBackend (sharing unavailable). Tests pass their own.
// UI thread only.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qm {

// The platform has no share facility (or refused to show it).
class ShareUnavailableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One file handed to the share facility.
struct SharedFile
{
    QString name;
    QByteArray bytes;
    QString mimeType;
};

class ShareBackend
{
public:
    virtual ~ShareBackend() = default;
    // Offers text; throws when sharing is unavailable.
    [[nodiscard]] virtual QCoro::Task<> shareText(QString text) = 0;
    // Offers files with a text; throws when sharing is unavailable.
    [[nodiscard]] virtual QCoro::Task<> shareFiles(std::vector<SharedFile> files, QString text) = 0;
};

// The backend of a platform without a share facility: every offer fails with
// ShareUnavailableError.
class UnavailableShareBackend : public ShareBackend
{
public:
    [[nodiscard]] QCoro::Task<> shareText(QString text) override;
    [[nodiscard]] QCoro::Task<> shareFiles(std::vector<SharedFile> files, QString text) override;
};

class ShareService
{
public:
    static inline const QString imageFileName = QStringLiteral("quillmere-result.png");
    // Device pixels per logical pixel of the shared picture.
    static constexpr qreal imagePixelRatio = 3.0;

    // None: the installed default backend, else UnavailableShareBackend.
    explicit ShareService(std::shared_ptr<ShareBackend> backend = nullptr);

    // What a ShareService made without a backend uses from now on (none: UnavailableShareBackend).
    static void installDefaultBackend(std::function<std::shared_ptr<ShareBackend>()> make);
    virtual ~ShareService() = default;

    [[nodiscard]] virtual QCoro::Task<bool> shareText(QString text);
    // `boundary`: the widget to capture (the result card).
    [[nodiscard]] virtual QCoro::Task<bool> shareBoundaryAsImage(QPointer<QWidget> boundary, QString text);

    // Renders `widget` at imagePixelRatio and encodes it as PNG; empty when it cannot.
    static QByteArray renderPng(QWidget& widget);

private:
    std::shared_ptr<ShareBackend> _backend;
};

} // namespace qm
