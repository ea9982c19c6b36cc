#include "app/features/flash/taught/bindings/topic_test_review_binding.h"

#include "app/core/common/notice_service.h"
#include "app/core/flash/flash_service.h"
#include "app/features/flash/taught/controllers/flash_taught_controller.h"
#include "app/features/flash/taught/controllers/topic_test_review_controller.h"

#include <QVariantMap>

namespace qm {

void TopicTestReviewBinding::dependencies(const RouteContext& route)
{
    TopicTestReviewController::Deps deps;
    deps.spaceId = route.param(QStringLiteral("spaceId"));
    deps.topicTestId = route.param(QStringLiteral("topicTestId"));
    const QVariantMap arguments =
        route.arguments.typeId() == QMetaType::QVariantMap ? route.arguments.toMap() : QVariantMap();
    const QVariant test = arguments.value(FlashTaughtController::testArgument);
    if (test.metaType() == QMetaType::fromType<qm::api::FlashClassTopicTestDto>())
        deps.test = test.value<qm::api::FlashClassTopicTestDto>();
    const QVariant courseTitle = arguments.value(FlashTaughtController::courseTitleArgument);
    if (courseTitle.typeId() == QMetaType::QString) deps.courseTitle = courseTitle.toString();

    ServiceRegistry* registry = &route.services();
    // Only a taught-topics page already built for this space: looking one up must never build one.
    if (deps.test && registry->isConstructed<FlashTaughtController>(deps.spaceId)) {
        auto taught = registry->findOrNull<FlashTaughtController>(deps.spaceId);
        if (taught && !taught->isClosed() && taught->spaceId == deps.spaceId) deps.taught = std::move(taught);
    }
    const QString tag = deps.topicTestId;
    registry->lazyPut<TopicTestReviewController>(
        [registry, deps]() mutable {
            std::shared_ptr<FlashService> flash = registry->find<FlashService>();
            deps.fetch = [flash](QString space, QString id) {
                return flash->reviewTopicTest(std::move(space), std::move(id));
            };
            deps.noticeError = [](const QString& message) { NoticeService::error(message); };
            return std::make_shared<TopicTestReviewController>(std::move(deps));
        },
        tag);
}

} // namespace qm
