#include "app/core/platform/camera_source.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <map>
#include <vector>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcCameraModule, "qm.camera", QtInfoMsg)

NewCameraSource cameraModuleEntry(const QString& path)
{
    // Each module is loaded once and kept for the sources it makes (never unloaded); one that did
    // not load is not tried again in this session.
    static std::map<QString, NewCameraSource> entries;
    if (auto known = entries.find(path); known != entries.end()) return known->second;
    NewCameraSource& entry = entries[path];
    auto* library = new QLibrary(path);
    if (!library->load()) {
        qCInfo(lcCameraModule) << "No camera support:" << library->errorString();
        delete library;
        return nullptr;
    }
    entry = reinterpret_cast<NewCameraSource>(library->resolve(kCameraSourceSymbol));
    if (!entry) qCWarning(lcCameraModule) << "The camera module has no entry point:" << library->fileName();
    static auto* const kept = new std::vector<QLibrary*>;
    kept->push_back(library);
    return entry;
}
} // namespace

QString cameraModulePath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/data/camera"); }

std::unique_ptr<CameraSource> loadCameraSource(const QString& modulePath)
{
    const NewCameraSource make = cameraModuleEntry(modulePath);
    if (!make) return nullptr;
    return std::unique_ptr<CameraSource>(make());
}

} // namespace qm
