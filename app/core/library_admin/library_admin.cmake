# Study services: library, curation and discipline administration, subject experts and library
# tutors. Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_library_admin OBJECT
  core/library_admin/library_pages.h
  core/library_admin/library_admin_service.h
  core/library_admin/library_admin_service.cpp
  core/library_admin/curation_service.h
  core/library_admin/curation_service.cpp
  core/library_admin/discipline_admin_service.h
  core/library_admin/discipline_admin_service.cpp
  core/library_admin/sme_disciplines_service.h
  core/library_admin/sme_disciplines_service.cpp
  core/library_admin/library_tutors_service.h
  core/library_admin/library_tutors_service.cpp
  core/library_admin/library_words.h
  core/library_admin/library_words.cpp
)
target_include_directories(qm_core_library_admin PUBLIC ${CMAKE_SOURCE_DIR})
# The discipline pages list programmes as the programme administration summarises them.
target_link_libraries(qm_core_library_admin PUBLIC qm_core_organisation qm_core_services platform
  quillmere_api_client Qt6::Core QCoro6::Core)
