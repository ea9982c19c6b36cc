# Tests of the app lock: PIN hashing and the lock record, the lock service, biometric unlock,
# the platform's local check, the application life cycle and the lock screen's controller.
qm_add_test(app_lock_tests
  SOURCES
    core/app_lock/pin_hasher_test.cpp
    core/app_lock/app_lock_record_test.cpp
    core/app_lock/local_auth_test.cpp
    core/app_lock/app_lifecycle_service_test.cpp
    core/app_lock/app_lock_service_test.cpp
    core/app_lock/app_lock_controller_test.cpp
  LIBS qm_core_app_lock qm_core_navigation qm_core_preferences qm_core_services platform quillmere_api_client
       Qt6::Network Qt6::Widgets QCoro6::Network)
