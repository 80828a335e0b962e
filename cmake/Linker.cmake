# Programs and modules link with LLVM's lld where the compiler can use it:
# it links the large sanitized test programs about three times faster than
# the system's default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" SORV_HAVE_LLD)
if(SORV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
