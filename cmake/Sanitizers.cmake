if(SORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, for the stress suites labelled "tsan" that
# scripts/tsan-stress.sh builds on their own (it cannot be combined with
# AddressSanitizer).
option(SORV_TSAN "Build with ThreadSanitizer" OFF)
if(SORV_TSAN)
  if(SORV_SANITIZE)
    message(FATAL_ERROR "SORV_TSAN and SORV_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
