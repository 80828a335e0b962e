if(SORV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer, in a build tree of its own (it cannot be combined with
# AddressSanitizer); test.sh runs the threading tests in it.
option(SORV_TSAN "Build with ThreadSanitizer" OFF)
if(SORV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The fuzz tree instruments every library for coverage as well as the
# harnesses, so that libFuzzer sees the code it drives; the harnesses alone
# link libFuzzer's driver (fuzz/CMakeLists.txt).
if(SORV_FUZZ)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=fuzzer-no-link>)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()
