# Programs and modules link with LLVM's lld where the compiler can use it:
# it links the large sanitized test programs about three times faster than
# the system's default linker.
include(CheckLinkerFlag)
include(CheckCSourceRuns)
check_linker_flag(CXX "-fuse-ld=lld" SORV_HAVE_LLD)
if(SORV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug sections are compressed in objects and programs: the sanitized test
# tree holds about a hundred programs of the whole engine each, and their
# debug information was a third of the tree's size.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-gz=zlib>)
add_link_options(-Wl,--compress-debug-sections=zlib)

# Relative relocations are packed (DT_RELR): a sanitized program held about
# 1.7 million of them, 40 MB of its file, and the loader walked them all at
# every start. Only where a program so linked runs here.
if(SORV_HAVE_LLD)
  set(relr_marker "${CMAKE_BINARY_DIR}/glibc-relr-version.o")
  execute_process(
    COMMAND "${CMAKE_C_COMPILER}" -c "${CMAKE_CURRENT_LIST_DIR}/GlibcRelrVersion.S" -o "${relr_marker}"
    RESULT_VARIABLE relr_marker_failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT relr_marker_failed)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=lld -Wl,--pack-dyn-relocs=relr "${relr_marker}")
    check_c_source_runs("static int x; static int* p = &x; int main(void) { return *p; }" SORV_HAVE_RELR)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
  endif()
  if(SORV_HAVE_RELR)
    add_link_options(-Wl,--pack-dyn-relocs=relr "${relr_marker}")
  endif()
endif()
