#include "app/core/platform/system_share_sheet.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWidget>

#if defined(Q_OS_WIN)
#include "app/core/platform/win/windows_share_sheet.h"
#endif

#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcShareSheet, "ShareService")

std::uintptr_t activeNativeWindow()
{
    QWidget* window = QApplication::activeWindow();
    if (!window) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->isWindow()) {
                window = top;
                break;
            }
        }
    }
    return window ? std::uintptr_t(window->winId()) : 0;
}

QString processShareFolder()
{
    // Kept until the process ends: the program the person shares to may read the files later.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/quillmere-share-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace

SystemShareSheetBackend::SystemShareSheetBackend(ShareSheetFunctions functions,
                                                 std::shared_ptr<ShareBackend> fallback)
    : SystemShareSheetBackend(std::move(functions), std::move(fallback), Hooks{})
{}

SystemShareSheetBackend::SystemShareSheetBackend(ShareSheetFunctions functions,
                                                 std::shared_ptr<ShareBackend> fallback, Hooks hooks)
    : _functions(std::move(functions)),
      _fallback(fallback ? std::move(fallback) : std::make_shared<UnavailableShareBackend>()),
      _hooks(std::move(hooks))
{
    if (!_hooks.window) _hooks.window = &activeNativeWindow;
    if (!_hooks.folder) _hooks.folder = &processShareFolder;
}

std::optional<ShareSheetRequest> SystemShareSheetBackend::requestFor(std::uintptr_t window,
                                                                     const QString& text,
                                                                     const std::vector<SharedFile>& files,
                                                                     const QString& folder)
{
    ShareSheetRequest request{window, sheetTitle, text, {}};
    if (files.empty()) return request;
    if (folder.isEmpty()) return std::nullopt;
    for (const SharedFile& file : files) {
        // Only the name is taken from the file, so nothing is written outside the folder.
        const QString name = QFileInfo(file.name).fileName();
        if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) return std::nullopt;
        const QString path = QDir(folder).filePath(name);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit())
            return std::nullopt;
        request.filePaths.push_back(QDir::toNativeSeparators(path));
    }
    return request;
}

bool SystemShareSheetBackend::show(const QString& text, const std::vector<SharedFile>& files) const
{
    if (!_functions.show) return false;
    const std::uintptr_t window = _hooks.window();
    if (window == 0) return false;
    const std::optional<ShareSheetRequest> request = requestFor(window, text, files, _hooks.folder());
    if (!request) {
        qCWarning(lcShareSheet) << "The shared files could not be written; the share dialog opens instead";
        return false;
    }
    if (_functions.show(*request)) return true;
    qCInfo(lcShareSheet) << "The system share sheet did not open; the share dialog opens instead";
    return false;
}

QCoro::Task<> SystemShareSheetBackend::shareText(QString text)
{
    if (show(text, {})) co_return;
    auto fallback = _fallback;
    co_await fallback->shareText(std::move(text));
}

QCoro::Task<> SystemShareSheetBackend::shareFiles(std::vector<SharedFile> files, QString text)
{
    if (show(text, files)) co_return;
    auto fallback = _fallback;
    co_await fallback->shareFiles(std::move(files), std::move(text));
}

std::shared_ptr<ShareBackend> systemShareSheetOr(std::shared_ptr<ShareBackend> fallback)
{
#if defined(Q_OS_WIN)
    return std::make_shared<SystemShareSheetBackend>(windowsShareSheetFunctions(), std::move(fallback));
#else
    return fallback;
#endif
}

} // namespace qm
