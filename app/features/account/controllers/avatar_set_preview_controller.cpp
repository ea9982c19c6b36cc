#include "app/features/account/controllers/avatar_set_preview_controller.h"

#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcSetPreview, "AvatarSetPreviewController")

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

bool AvatarSetPreviewController::mayPreview(const AuthService& auth) { return mayOpenStaffPreview(auth); }

AvatarSetPreviewController::AvatarSetPreviewController(Deps deps) : _deps(std::move(deps)) {}

void AvatarSetPreviewController::onInit()
{
    launch(load(), lcSetPreview(), QStringLiteral("checking the preview role"));
}

Job<> AvatarSetPreviewController::load()
{
    loading.set(true);
    auto check = StaffPreviewCheck::allowed(_deps);
    allowed.set(co_await std::move(check));
    loading.set(false);
}

} // namespace qm
