# A program that scripts start again and again carries the C++ runtime inside itself. Loading the shared
# libstdc++ binds some 1,700 of its symbols to itself at every start, which costs a short command more than
# all its own work; linked in, the runtime's calls are bound when the program is linked. The program keeps
# the system's C library and every other shared library it names. Its relative relocations are packed
# (DT_RELR), so the loader reads a few hundred bytes of them instead of a hundred kilobytes. A sanitizer
# build keeps the shared runtime, which the sanitizers' own runtime expects; a distribution that wants every
# program on its shared runtime turns WLAN_STATIC_CXX_RUNTIME off.
option(WLAN_STATIC_CXX_RUNTIME "Link the C++ runtime into the command-line program" ON)
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" WLAN_LINKER_PACKS_RELOCATIONS)

function(wlan_link_cxx_runtime_statically target)
  if(NOT WLAN_STATIC_CXX_RUNTIME OR WLAN_SANITIZE OR WLAN_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  if(WLAN_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE -Wl,-z,pack-relative-relocs)
  endif()
endfunction()
