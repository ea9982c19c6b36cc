qm_add_test(platform_state_core_tests
  SOURCES rx_test.cpp workers_test.cpp clock_test.cpp async_test.cpp job_test.cpp computed_test.cpp
  LIBS platform)
