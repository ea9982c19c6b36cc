# Precompiled headers: the standard library, Qt and QCoro headers nearly every unit includes are
# parsed once per build instead of once per unity unit (about a third of a test unit's cost, a
# fifth of an application unit's). Two headers are made: one at the application's optimisation
# level for the libraries (qm_pch_app), one at the tests' level, with GoogleTest, for the tests,
# the fake service and the harness (qm_pch_tests), and one for the benchmarks (qm_pch_bench). Every other target reuses one of them, so
# its flags must match the maker's: a mismatch (a target of its own -O or sanitizer flags) is a
# warning, and under CI an error, so such a target is left out (one with a sanitizer of its own,
# or one named to qm_precompile_headers_skip).
#
# Only headers from outside the project go in: an edit to one of ours never rebuilds them. The
# generated REST client stays out too: a change to one of its files rebuilds only the units that
# include that file. RapidJSON stays out since only some targets define RAPIDJSON_SSE2.
# QM_PRECOMPILED_HEADERS (the top-level list) turns them on; ./dev does for its development build.

set(QM_PCH_COMMON_HEADERS
  <algorithm> <array> <chrono> <cmath> <cstdio> <exception> <functional> <map> <memory> <mutex>
  <optional> <stdexcept> <string> <utility> <vector>
  <QtGlobal> <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QEvent> <QFile>
  <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QLocale> <QLoggingCategory> <QPointer>
  <QRegularExpression> <QSet> <QString> <QStringList> <QTemporaryDir> <QTimeZone> <QTimer> <QUrl>
  <QVariant> <QVariantMap>
  <QColor> <QFontMetricsF> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPainterPath>
  <QAbstractButton> <QApplication> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu> <QPlainTextEdit>
  <QScrollArea> <QScrollBar> <QStackedWidget> <QVBoxLayout> <QWidget>
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
  <QCoro/QCoroTask>)

# qm_precompiled_header_maker(<name> [TESTS]): a small object library that makes the header with
# the flags of the folder it is called in (the tests' folder gives the tests' level).
function(qm_precompiled_header_maker name)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT QM_PRECOMPILED_HEADERS)
    return()
  endif()
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The maker of a precompiled header; nothing of its own.\n")
  add_library(${name} OBJECT "${source}")
  # The compiler takes the header only where every macro defined when it was made is defined the
  # same way, so the maker defines only what every user does (Qt Core's, and the folder's own):
  # the other libraries give their include folders but not their QT_<MODULE>_LIB macros.
  target_link_libraries(${name} PRIVATE Qt6::Core)
  set(libraries Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core)
  set(headers ${QM_PCH_COMMON_HEADERS})
  if(ARG_TESTS)
    list(APPEND libraries GTest::gtest GTest::gmock)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  foreach(library IN LISTS libraries)
    target_include_directories(${name} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# qm_precompile_headers_skip(<targets...>): targets that keep parsing the headers themselves.
function(qm_precompile_headers_skip)
  set_property(GLOBAL APPEND PROPERTY QM_PCH_SKIP ${ARGN})
endfunction()

# Called once at the end of the top-level list: every C++ target under the given folders reuses
# the maker named after the folder (FOLDER maker FOLDER maker ...).
function(qm_use_precompiled_headers)
  if(NOT QM_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(skip GLOBAL PROPERTY QM_PCH_SKIP)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs folder maker)
    qm_pch_targets_below("${CMAKE_SOURCE_DIR}/${folder}" targets)
    foreach(target IN LISTS targets)
      if(target STREQUAL maker OR target MATCHES "^qm_pch_" OR target IN_LIST skip)
        continue()
      endif()
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
        continue()
      endif()
      get_target_property(options ${target} COMPILE_OPTIONS)
      if(options MATCHES "-fsanitize")
        continue() # a sanitizer of its own (the screen's address checks) changes what the headers say
      endif()
      target_precompile_headers(${target} REUSE_FROM ${maker})
    endforeach()
  endwhile()
endfunction()

function(qm_pch_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    qm_pch_targets_below("${sub}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
