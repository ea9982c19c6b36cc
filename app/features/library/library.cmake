# The library/library screens: the Library with its discipline tree, search, staff controls and
# asking dialog, the subject experts' own Library and the staff's queue of their requests, and the
# page frame the Library, subject-expert and tutoring pages share. Included from
# app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/library/widgets/library_parts.h
  features/library/widgets/library_parts.cpp
  features/library/controllers/library_controller.h
  features/library/controllers/library_controller.cpp
  features/library/views/library_view.h
  features/library/views/library_view.cpp
  features/library/bindings/library_binding.h
  features/library/bindings/library_binding.cpp
  features/sme_disciplines/controllers/sme_library_controller.h
  features/sme_disciplines/controllers/sme_library_controller.cpp
  features/sme_disciplines/controllers/sme_requests_controller.h
  features/sme_disciplines/controllers/sme_requests_controller.cpp
  features/sme_disciplines/views/sme_library_view.h
  features/sme_disciplines/views/sme_library_view.cpp
  features/sme_disciplines/views/sme_requests_view.h
  features/sme_disciplines/views/sme_requests_view.cpp
  features/sme_disciplines/bindings/sme_bindings.h
  features/sme_disciplines/bindings/sme_bindings.cpp
)
