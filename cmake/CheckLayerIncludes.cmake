# cmake -DLIBRARY=<name> -DFOLDER_MAP=<folder=library;...> -DALLOWED=<libraries>
#       -DFILES=<files> -DSTAMP=<file> -P CheckLayerIncludes.cmake
#
# Fails when one of the files includes a program header ("folder/file.h" under
# src/) that belongs to a library outside ALLOWED. A header belongs to the
# library with the longest folder that holds it. A file inside a deeper
# library's folder is that library's to check, not this one's.
cmake_minimum_required(VERSION 3.25)

function(owner_of path result)
  set(best "")
  set(best_length -1)
  foreach(entry IN LISTS FOLDER_MAP)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 library)
    string(LENGTH "${folder}" length)
    string(FIND "${path}" "${folder}/" position)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best ${library})
      set(best_length ${length})
    endif()
  endforeach()
  set(${result} "${best}" PARENT_SCOPE)
endfunction()

set(faults "")
get_filename_component(source_root "${CMAKE_CURRENT_LIST_DIR}/../src" ABSOLUTE)
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH relative "${source_root}" "${file}")
  owner_of("${relative}" file_owner)
  if(NOT file_owner STREQUAL LIBRARY)
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    owner_of("${header}" header_owner)
    if(header_owner AND NOT header_owner IN_LIST ALLOWED)
      string(APPEND faults "  ${relative}: \"${header}\" belongs to ${header_owner}, which ${LIBRARY} does not link\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "An include runs up or across the layers:\n${faults}")
endif()
file(WRITE "${STAMP}" "")
