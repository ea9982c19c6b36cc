# The sme_disciplines/sme_disciplines screens: the subject experts' own Library and the staff's
# queue of their requests. Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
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
