# Every target of ours is built warning-clean at -Wall -Wextra. In a batch
# of sources (CMAKE_UNITY_BUILD) each source is an included file, and GCC
# would take the types of its anonymous namespace for a header's.
# SORV_WERROR makes a warning stop the build, so that none slips in unseen.
option(SORV_WERROR "Treat compiler warnings as errors" OFF)
function(sorv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>
                                           $<$<BOOL:${SORV_WERROR}>:-Werror>)
endfunction()
