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
