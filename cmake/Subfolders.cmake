# wlan_add_subfolders(): adds every folder below the current one that holds a CMakeLists.txt, each on its own
# and in path order. A folder's list adds none of its sub-folders, so a folder may hold both targets of its
# own and a sub-folder with its own list (tests/programs/wlanutil/ and tests/programs/wlanutil/status/).
function(wlan_add_subfolders)
  file(GLOB_RECURSE lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
