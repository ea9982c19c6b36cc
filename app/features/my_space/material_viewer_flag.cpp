#include "app/features/my_space/material_viewer_flag.h"

#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "platform/state/registry.h"

namespace qm {

bool materialViewerEnabled(ServiceRegistry* registry)
{
    return featureEnabled(QStringLiteral("material_viewer"), registry);
}

bool slideReaderEnabled(ServiceRegistry* registry)
{
    return featureEnabled(QStringLiteral("slide_reader"), registry);
}

bool examFormatsOffered(ServiceRegistry* registry)
{
    if (featureEnabled(QStringLiteral("exam_formats"), registry)) return true;
    ServiceRegistry& services = registry ? *registry : ServiceRegistry::instance();
    if (!services.isRegistered<AuthService>()) return false;
    return services.find<AuthService>()->isAdmin();
}

bool isReadableMaterial(const qm::api::ResourceDetail& resource)
{
    using qm::api::ResourceDetailReadingCopyEnum;
    using qm::api::ResourceDetailResourceTypeEnum;
    using qm::api::ResourceDetailUploadStatusEnum;
    if (resource.resourceType != ResourceDetailResourceTypeEnum::FILE) return false;
    if (resource.uploadStatus == ResourceDetailUploadStatusEnum::PENDING) return false;
    if (resource.readingCopy == ResourceDetailReadingCopyEnum::READY) return true;
    const QString type = resource.mimeType.value_or(QString()).section(u';', 0, 0).trimmed().toLower();
    return type == QLatin1String("application/pdf");
}

} // namespace qm
