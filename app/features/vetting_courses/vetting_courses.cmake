# The vetters' starting page: the courses with questions waiting to be vetted, each opening its
# vetting queue. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/vetting_courses/controllers/vetting_courses_controller.h
  features/vetting_courses/controllers/vetting_courses_controller.cpp
  features/vetting_courses/bindings/vetting_courses_binding.h
  features/vetting_courses/bindings/vetting_courses_binding.cpp
  features/vetting_courses/views/vetting_courses_view.h
  features/vetting_courses/views/vetting_courses_view.cpp
)
