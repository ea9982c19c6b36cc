#pragma once
// The reading switches of study materials and the rule of what the reader can open.
//
//   if (qm::materialViewerEnabled() && qm::isReadableMaterial(resource)) offerRead();
//
// materialViewerEnabled ("material_viewer": the resource list offers reading in the
// application) and slideReaderEnabled ("slide_reader": slides and documents count as
// convertible to a reading copy) are false when no FeatureFlagService is registered.
// examFormatsOffered: the "exam_formats" switch, else whether the signed-in user is an
// administrator; false when neither service is registered.
#include "quillmere_api_client/model/resource_detail.h"

namespace qm {

class ServiceRegistry;

bool materialViewerEnabled(ServiceRegistry* registry = nullptr);
bool slideReaderEnabled(ServiceRegistry* registry = nullptr);
bool examFormatsOffered(ServiceRegistry* registry = nullptr);

// A FILE that is not still uploading, with a ready reading copy or a PDF type ("application/pdf"
// before any ";", trimmed, any case).
bool isReadableMaterial(const qm::api::ResourceDetail& resource);

} // namespace qm
