# wlan_warnings: an interface target every project target links for its warning flags.
add_library(wlan_warnings INTERFACE)
target_compile_options(wlan_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wimplicit-fallthrough)
if(WLAN_WERROR)
  target_compile_options(wlan_warnings INTERFACE -Werror)
endif()
