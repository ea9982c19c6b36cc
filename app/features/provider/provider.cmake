# The provider/provider screens: a provider's classes ("/home/provider/classes") with the create
# sheet and the profile form, a class's roster, and the learner's enrolments ("/home/enrolments").
# Included from app/CMakeLists.txt, so paths are relative to app/.
target_sources(qm_app PRIVATE
  features/provider/bindings/provider_binding.h
  features/provider/bindings/provider_binding.cpp
  features/provider/controllers/provider_texts.h
  features/provider/controllers/provider_texts.cpp
  features/provider/controllers/provider_classes_controller.h
  features/provider/controllers/provider_classes_controller.cpp
  features/provider/controllers/class_roster_controller.h
  features/provider/controllers/class_roster_controller.cpp
  features/provider/controllers/my_enrolments_controller.h
  features/provider/controllers/my_enrolments_controller.cpp
  features/provider/views/provider_classes_view.h
  features/provider/views/provider_classes_view.cpp
  features/provider/views/class_roster_view.h
  features/provider/views/class_roster_view.cpp
  features/provider/views/my_enrolments_view.h
  features/provider/views/my_enrolments_view.cpp
  features/provider/widgets/create_class_sheet.h
  features/provider/widgets/create_class_sheet.cpp
  features/provider/widgets/provider_profile_form.h
  features/provider/widgets/provider_profile_form.cpp
)
