# qm_compile_alone(<file>...)
#
# Compiles the given source files on their own, outside the unity units of the target they belong
# to, in a developer's build: an edit to one of them then recompiles that file only. CI
# (QM_UNITY_SINGLE_FILES) leaves them in the unity units, where each costs far less than parsing
# Qt and the application's headers alone, so their file-local names must be named for their area
# and unique in the target. Call it from the directory that defines the target (relative paths
# are taken from there); the sanitizer build turns QM_UNITY_SINGLE_FILES off.
function(qm_compile_alone)
  if(NOT QM_UNITY_SINGLE_FILES)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()
