#include "app/features/account/controllers/avatar_set_preview_controller.h"

#include "app/core/services/auth_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcSetPreview, "AvatarSetPreviewController")

QCoro::Task<> setPreviewFetch(std::shared_ptr<AuthService> auth)
{
    co_await auth->fetchMe(/*bindDevice=*/false);
}

} // namespace

const QStringList& AvatarSetPreviewController::animals()
{
    static const QStringList keys{
        QStringLiteral("cat"),      QStringLiteral("dog"),      QStringLiteral("owl"),
                                                                               QStringLiteral("fox"),      QStringLiteral("lion"),     QStringLiteral("elephant"),
                                                                                                                                                      QStringLiteral("giraffe"),  QStringLiteral("zebra"),    QStringLiteral("parrot"),
                                                                                                                                                                                                                             QStringLiteral("turtle"),   QStringLiteral("dolphin"),  QStringLiteral("butterfly"),
                                                                                                                                                                                                                                                                                                    QStringLiteral("bee"),      QStringLiteral("frog"),     QStringLiteral("rabbit"),
                                                                                                                                                                                                                                                                                                                                                                           QStringLiteral("panda"),    QStringLiteral("koala"),    QStringLiteral("penguin"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                  QStringLiteral("hedgehog"), QStringLiteral("octopus"),  QStringLiteral("camel"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         QStringLiteral("antelope"), QStringLiteral("flamingo"), QStringLiteral("chameleon"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                QStringLiteral("sunbird"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                 };
    return keys;
}

int AvatarSetPreviewController::colourIndexOf(const QString& animal)
{
    const int place = int(animals().indexOf(animal));
    return place < 0 ? 0 : place % paletteSize;
}

bool AvatarSetPreviewController::mayPreview(const AuthService& auth)
{
    return auth.hasGlobalRole(QStringLiteral("ADMIN")) || auth.hasGlobalRole(QStringLiteral("SUPERVISOR"));
}

AvatarSetPreviewController::Deps AvatarSetPreviewController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    auto auth = where.findOrNull<AuthService>();
    if (!auth) return deps; // nobody to ask: the locked state
    deps.hasUser = [auth] { return auth->cachedProfile().peek().has_value(); };
    deps.fetchUser = [auth] { return setPreviewFetch(auth); };
    deps.mayPreview = [auth] { return AvatarSetPreviewController::mayPreview(*auth); };
    return deps;
}

AvatarSetPreviewController::AvatarSetPreviewController(Deps deps) : _deps(std::move(deps)) {}

void AvatarSetPreviewController::onInit()
{
    launch(load(), lcSetPreview(), QStringLiteral("checking the preview role"));
}

Job<> AvatarSetPreviewController::load()
{
    loading.set(true);
    if (_deps.hasUser && !_deps.hasUser() && _deps.fetchUser) {
        try {
            auto fetching = _deps.fetchUser();
            co_await std::move(fetching);
        } catch (...) {
            // No user: the page stays locked, without a message.
        }
    }
    allowed.set(_deps.mayPreview && _deps.mayPreview());
    loading.set(false);
}

} // namespace qm
