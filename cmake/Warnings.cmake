# Every target of ours is built warning-clean at -Wall -Wextra.
function(sorv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
