# Our own code builds with -Wall -Wextra and no warnings.
function(morvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
