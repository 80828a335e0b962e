# Every target of ours is built warning-clean at -Wall -Wextra. In a batch
# of sources (CMAKE_UNITY_BUILD) each source is an included file, and GCC
# would take the types of its anonymous namespace for a header's.
function(sorv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()
