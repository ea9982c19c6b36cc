#pragma once
// AvatarSetPreviewController: the staff preview of every avatar the app draws
// ("/home/admin/features/avatars"). It only finds out whether the signed-in user may look: the
// global role "ADMIN" or "SUPERVISOR". It changes nothing and sends nothing but the user lookup.
//
//   auto preview = std::make_shared<qm::AvatarSetPreviewController>(
//       qm::AvatarSetPreviewController::Deps::fromRegistry(&registry));
//   preview->allowed();              // after the load
//   preview->choose(u"owl"_s);       // the animal shown in the examples
#include "app/core/session/staff_preview_check.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

class AuthService;
class ServiceRegistry;

class AvatarSetPreviewController : public Controller
{
    Q_OBJECT
public:
    // The animals in the order shown; an animal's colour index is its place modulo 12.
    static const QStringList& animals();
    static int colourIndexOf(const QString& animal);
    static constexpr int paletteSize = 12;

    using Deps = StaffPreviewCheck;

    explicit AvatarSetPreviewController(Deps deps);

    Rx<bool> loading{true};
    Rx<bool> allowed{false};
    Rx<QString> selected{QStringLiteral("cat")};

    void onInit() override;
    void choose(const QString& key) { selected.set(key); }

    static bool mayPreview(const AuthService& auth);

private:
    [[nodiscard]] Job<> load();

    Deps _deps;
};

} // namespace qm
