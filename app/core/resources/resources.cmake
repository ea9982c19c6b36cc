# Study services: resumable multipart uploads and resources. Included from app/CMakeLists.txt, so paths are relative to app/.
# The file hash uses libcrypto's SHA-256 (the processor's SHA instructions); OpenSSL comes with
# cpp-httplib's development package.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
add_library(qm_core_resources OBJECT
  core/resources/upload_models.h
  core/resources/upload_models.cpp
  core/resources/upload_resume_store.h
  core/resources/upload_resume_store.cpp
  core/resources/upload_storage_client.h
  core/resources/upload_storage_client.cpp
  core/resources/resumable_upload_service.h
  core/resources/resumable_upload_service.cpp
  core/resources/resource_service.h
  core/resources/resource_service.cpp
)
target_include_directories(qm_core_resources PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_core_resources PUBLIC qm_core_organisation qm_core_services platform quillmere_api_client OpenSSL::Crypto
  Qt6::Core Qt6::Network Qt6::Concurrent QCoro6::Core QCoro6::Network)
