# Observables, read-tracking updates, workers, the injectable clock and the async helpers.
target_sources(platform_state PRIVATE
  rx.h
  rx.cpp
  workers.h
  workers.cpp
  clock.h
  clock.cpp
  async.h
  async.cpp
  job.h
  job.cpp
  thread_start.h
  thread_start.cpp
)
