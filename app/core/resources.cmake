# Study services: resumable multipart uploads and resources. Included from app/CMakeLists.txt, so paths are relative to app/.
# The file hash uses libcrypto's SHA-256 (the processor's SHA instructions); OpenSSL comes with
# cpp-httplib's development package.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(qm_core_resources OBJECT
  core/services/upload_models.h
  core/services/upload_models.cpp
  core/services/upload_resume_store.h
  core/services/upload_resume_store.cpp
  core/services/upload_storage_client.h
  core/services/upload_storage_client.cpp
  core/services/resumable_upload_service.h
  core/services/resumable_upload_service.cpp
  core/services/resource_service.h
  core/services/resource_service.cpp
)
target_include_directories(qm_core_resources PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_resources PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client OpenSSL::Crypto
  Qt6::Core Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
