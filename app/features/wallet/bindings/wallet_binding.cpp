#include "app/features/wallet/bindings/wallet_binding.h"

#include "app/core/organisation/money/wallet_service.h"
#include "app/features/wallet/controllers/wallet_controller.h"

#include <QVariantMap>

namespace qm {

void WalletBinding::dependencies(const RouteContext& route)
{
    QString spaceId;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("spaceId"));
        if (given.typeId() == QMetaType::QString) spaceId = given.toString();
    }
    ServiceRegistry* registry = &route.services();
    if (!registry->isRegistered<WalletService>())
        registry->lazyPut<WalletService>([registry] { return makeWalletService(*registry); });
    registry->lazyPut<WalletController>([registry, spaceId] {
        return std::make_shared<WalletController>(WalletController::Deps::fromRegistry(*registry, spaceId));
    });
}

} // namespace qm
