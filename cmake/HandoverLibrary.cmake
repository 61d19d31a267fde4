# handover_library(<name> SOURCES <files...> [LINKS <targets...>] [PRIVATE_LINKS <targets...>])
#
# One folder of the program is one static library. Its LINKS are the layers
# below it, and nothing else: a library may use what it links, never a layer
# above. Headers are included by their path under src/ ("device/device_table.h").
#
# The layering is checked by the linker. Beside each library a shared
# "<name>_layer_check" is linked from the library's whole archive with
# --no-undefined and only the libraries it declares; a call into a layer it
# does not link (one above it, or a sibling) leaves a symbol undefined and that
# link fails. The sanitizer and fuzzing builds leave the check out: their
# runtimes only join the executables.
function(handover_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if(NOT HANDOVER_SANITIZE AND NOT HANDOVER_TSAN AND NOT HANDOVER_FUZZ)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_layer_check.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// Linked with the whole ${name} archive; see cmake/HandoverLibrary.cmake.\n")
    endif()
    add_library(${name}_layer_check SHARED ${stub})
    target_link_libraries(${name}_layer_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
    target_link_options(${name}_layer_check PRIVATE LINKER:--no-undefined)
    set_target_properties(${name}_layer_check PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-check)
  endif()
endfunction()
