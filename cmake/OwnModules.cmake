# Modules of our own (platform/system/OwnModule.hpp): shared objects loaded
# on first use from one folder of the build tree, so that the large library
# each links is mapped only by a run that uses it.
set(SORV_MODULE_FOLDER "${CMAKE_BINARY_DIR}/modules")

# sorv_add_own_module(<target> SOURCES ... LIBS ...): the module file is
# lib<target>.so in the module folder. Callers reach it through its entry
# only (it is opened RTLD_LOCAL, so its other symbols bind nothing else).
function(sorv_add_own_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${SORV_MODULE_FOLDER}")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  sorv_warnings(${name})
endfunction()

# sorv_add_own_program(<target> SOURCES ... LIBS ...): a program of ours that
# the others start from the module folder (platform/system/ChildProcess.hpp),
# for libraries that must not run inside them.
function(sorv_add_own_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SORV_MODULE_FOLDER}")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  sorv_warnings(${name})
endfunction()
