#include "app/features/my_space/viewer/material_viewer_controller.h"

#include "app/core/content/material_viewer_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/updater/screen_capture_guard.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

Q_LOGGING_CATEGORY(lcMaterialViewer, "qm.myspace.viewer", QtWarningMsg)

namespace {

QCoro::Task<> disposeQuietly(std::shared_ptr<MaterialDocument> document)
{
    if (document) co_await document->dispose();
}

// The opening, as a task of its own: a document that arrives after the page closed is disposed
// of here and never handed on.
template <class Shared>
QCoro::Task<std::shared_ptr<MaterialDocument>>
openGuarded(std::function<QCoro::Task<std::shared_ptr<MaterialDocument>>(QString)> open, QString resourceId,
            std::shared_ptr<Shared> shared)
{
    auto opening = open(std::move(resourceId));
    std::shared_ptr<MaterialDocument> document = co_await std::move(opening);
    if (shared->closed) {
        co_await disposeQuietly(std::move(document));
        co_return std::shared_ptr<MaterialDocument>{};
    }
    co_return document;
}

} // namespace

MaterialViewerController::Deps MaterialViewerController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto service = registry.find<MaterialViewerService>();
    deps.open = [service](QString id) { return service->open(std::move(id)); };
    deps.guard = registry.isRegistered<ScreenCaptureGuard>() ? registry.find<ScreenCaptureGuard>()
                                                             : makeScreenCaptureGuard();
    return deps;
}

MaterialViewerController::MaterialViewerController(Deps deps, QString id, std::optional<QString> given)
    : resourceId(std::move(id)),
      title(given && !given->isEmpty() ? *given : QStringLiteral("Material")), _deps(std::move(deps))
{}

MaterialViewerController::~MaterialViewerController() { _shared->closed = true; }

void MaterialViewerController::onInit()
{
    // Asked for before anything loads; the document shows only after it was asked.
    if (_deps.guard) detach(_deps.guard->secure(), lcMaterialViewer(), QStringLiteral("securing the window"));
    load();
}

void MaterialViewerController::onClose()
{
    _shared->closed = true;
    if (_deps.guard)
        detach(_deps.guard->release(), lcMaterialViewer(), QStringLiteral("releasing the window"));
    replaceDocument(nullptr);
}

void MaterialViewerController::replaceDocument(std::shared_ptr<MaterialDocument> next)
{
    std::shared_ptr<MaterialDocument> previous = document.peek();
    document.set(std::move(next));
    if (previous && previous != document.peek())
        detach(disposeQuietly(std::move(previous)), lcMaterialViewer(), QStringLiteral("closing a document"));
}

Job<> MaterialViewerController::loadJob()
{
    status.set(MaterialViewerStatus::loading);
    error.set(std::nullopt);
    if (!_deps.open) {
        error.set(QStringLiteral("This material could not be opened."));
        status.set(MaterialViewerStatus::failed);
        co_return;
    }
    try {
        auto opening = openGuarded(_deps.open, resourceId, _shared);
        std::shared_ptr<MaterialDocument> opened = co_await std::move(opening);
        if (!opened) co_return;
        replaceDocument(std::move(opened));
        status.set(MaterialViewerStatus::ready);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        status.set(MaterialViewerStatus::failed);
    }
}

} // namespace qm
