#pragma once
// MaterialViewerController: the reader of one study material ("/home/resource/:resourceId/read").
// The window is kept out of screen captures from the controller's start to its close, and the
// document is shown only once that protection was asked for; the document stays in memory and
// is disposed of when it is replaced, when the page closes, and when it arrives after the page
// closed (it is then never shown).
//
//   MaterialViewerController c({.open = ..., .guard = makeScreenCaptureGuard()}, id, u"Notes"_s);
//   c.load();                          // loading, then ready (document) or failed (error)
#include "app/core/content/material_document.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ScreenCaptureGuard;
class ServiceRegistry;

enum class MaterialViewerStatus { loading, ready, failed };

class MaterialViewerController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::shared_ptr<MaterialDocument>>(QString resourceId)> open;
        std::shared_ptr<ScreenCaptureGuard> guard;

        // The registered MaterialViewerService and ScreenCaptureGuard (the platform's own guard
        // when none is registered).
        static Deps fromRegistry(ServiceRegistry& registry);
    };

    MaterialViewerController(Deps deps, QString resourceId, std::optional<QString> title);
    ~MaterialViewerController() override;

    const QString resourceId;
    const QString title; // "Material" without a non-empty title

    Rx<MaterialViewerStatus> status{MaterialViewerStatus::loading};
    Rx<std::shared_ptr<MaterialDocument>> document;
    Rx<std::optional<QString>> error;

    void onInit() override;
    void onClose() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();

private:
    struct Shared
    {
        bool closed = false;
    };
    void replaceDocument(std::shared_ptr<MaterialDocument> next);

    Deps _deps;
    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

} // namespace qm
