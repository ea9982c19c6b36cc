# The chat engine over the local database: the chat service with its sync, live stream, outbox
# and message cache, the chat-policy gate, picture attachments and the storage ceiling.
# Included from app/CMakeLists.txt, so paths are relative to app/.
add_library(qm_core_chat OBJECT
  core/seams/chat_service.h
  core/seams/chat_policy_service.h
  core/chat/chat_event_stream.h
  core/chat/chat_event_stream.cpp
  core/chat/chat_engine.h
  core/chat/chat_engine.cpp
  core/chat/chat_policy_keeper.h
  core/chat/chat_policy_keeper.cpp
  core/chat/chat_attachment_service.h
  core/chat/chat_attachment_service.cpp
  core/chat/chat_storage_service.h
  core/chat/chat_storage_service.cpp
  core/chat/chat_control.h
  core/chat/chat_control.cpp
  core/platform/camera_source.h
  core/platform/camera_source.cpp
  core/platform/camera_picker.h
  core/platform/camera_picker.cpp
  core/platform/camera_sheet.h
  core/platform/camera_sheet.cpp
)
target_link_libraries(qm_core_chat PUBLIC qm_core_local_db qm_core_services qm_core_app_lock qm_core_preferences platform
                      quillmere_api_client quillmere_ui Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::Concurrent
                      QCoro6::Core QCoro6::Network)

# The camera module (core/platform/qt_camera_source.h): the desktop's cameras through Qt Multimedia,
# loaded by the camera picker on first use (data/camera.so beside the application library), so a
# start maps the media library and its back end only when the picture chooser opens.
add_library(qm_camera_module MODULE
  core/platform/camera_source.h
  core/platform/qt_camera_source.h
  core/platform/qt_camera_source.cpp
)
target_include_directories(qm_camera_module PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(qm_camera_module PRIVATE Qt6::Core Qt6::Gui Qt6::Multimedia)
set_target_properties(qm_camera_module PROPERTIES
  OUTPUT_NAME camera
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY "${QM_OUTPUT_DIR}/data"
  RUNTIME_OUTPUT_DIRECTORY "${QM_OUTPUT_DIR}/data")
# Whatever builds the chat builds the module its camera loads.
add_dependencies(qm_core_chat qm_camera_module)
