# People as the application draws them: the person avatar (from the server's avatar record,
# with uploaded pictures through the avatar picture service) and the person name. Included from
# app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_people OBJECT
  core/people/person_avatar.h
  core/people/person_avatar.cpp
  core/people/person_name.h
  core/people/person_name.cpp
)
target_link_libraries(qm_core_people PUBLIC qm_core_organisation qm_core_preferences qm_core_services platform quillmere_api_client quillmere_ui
  Qt6::Widgets QCoro6::Core)
