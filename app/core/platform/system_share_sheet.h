#pragma once
// SystemShareSheetBackend: sharing through the operating system's own share sheet (on Windows the
// one DataTransferManager shows for the application's window), with the in-window share dialog
// as the fallback whenever the sheet cannot open. The platform calls sit in a small table
// (ShareSheetFunctions), so everything else here runs and is tested on any system; the Windows
// table is win/windows_share_sheet.cpp, built only there.
//
//   auto backend = qm::systemShareSheetOr(std::make_shared<qm::DesktopShareBackend>());
//   qm::ShareService::installDefaultBackend([backend] { return backend; });
//
// A share of text hands the text to the sheet. A share with files first writes each file, under
// its own name ("quillmere-result.png"), into a folder of this process's own (each share
// replaces the files of the one before, and the folder goes when the process ends), since the
// sheet hands other programs files, not bytes. The sheet is titled "Quillmere" and belongs to
// the active window (else the first shown top-level window). When there is no window, a file
// cannot be written, or the table answers that the sheet did not open, the same share goes to
// the fallback. What the person then does in the sheet is the system's: the share counts as
// offered. UI thread only.
#include "app/core/platform/share_service.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

// What the sheet is asked to show.
struct ShareSheetRequest
{
    std::uintptr_t window = 0; // the native window it belongs to (an HWND on Windows)
    QString title;
    QString text;
    QStringList filePaths; // files written for this share, in the order given

    bool operator==(const ShareSheetRequest&) const = default;
};

struct ShareSheetFunctions
{
    // Shows the sheet; false when it could not open (no sheet on this system, refused).
    std::function<bool(const ShareSheetRequest&)> show;
};

class SystemShareSheetBackend : public ShareBackend
{
public:
    static inline const QString sheetTitle = QStringLiteral("Quillmere");

    struct Hooks
    {
        // The native window the sheet belongs to; 0 for none. None: the active window, else the
        // first shown top-level window.
        std::function<std::uintptr_t()> window;
        // The folder the shared files are written to; none: a temporary folder of this process.
        std::function<QString()> folder;
    };

    SystemShareSheetBackend(ShareSheetFunctions functions, std::shared_ptr<ShareBackend> fallback);
    SystemShareSheetBackend(ShareSheetFunctions functions, std::shared_ptr<ShareBackend> fallback,
                            Hooks hooks);

    [[nodiscard]] QCoro::Task<> shareText(QString text) override;
    [[nodiscard]] QCoro::Task<> shareFiles(std::vector<SharedFile> files, QString text) override;

    // The request for `text` and `files`: each file written into `folder` under its own name
    // (its folder part dropped); none when a file cannot be written.
    static std::optional<ShareSheetRequest> requestFor(std::uintptr_t window, const QString& text,
                                                       const std::vector<SharedFile>& files,
                                                       const QString& folder);

private:
    bool show(const QString& text, const std::vector<SharedFile>& files) const;

    ShareSheetFunctions _functions;
    std::shared_ptr<ShareBackend> _fallback;
    Hooks _hooks;
};

// The system's share sheet over `fallback` where this build has one (Windows), else `fallback`.
std::shared_ptr<ShareBackend> systemShareSheetOr(std::shared_ptr<ShareBackend> fallback);

} // namespace qm
