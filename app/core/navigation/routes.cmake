# Route names and path builders (Qt Core only) and the return to the sign-in page. Included from
# app/CMakeLists.txt, so paths are relative to app/. Static, so the areas that spell routes pass
# it on to whoever links them.
add_library(qm_routes STATIC
  core/navigation/routes.h
  core/navigation/routes.cpp
  core/navigation/sign_in_redirect.h
  core/navigation/sign_in_redirect.cpp
)
target_include_directories(qm_routes PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qm_routes PUBLIC platform Qt6::Core)
