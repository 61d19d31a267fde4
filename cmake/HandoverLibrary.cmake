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
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES HANDOVER_FOLDER "${folder}" HANDOVER_LINKS "${ARG_LINKS}")
  set_property(GLOBAL APPEND PROPERTY HANDOVER_LIBRARIES ${name})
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

# The same rule for headers, which the linker cannot see: an include of a
# header from a layer the library does not link (a type, an inline function,
# a constant) fails the build. Called once, after every library is defined.
function(handover_check_layer_includes)
  get_property(libraries GLOBAL PROPERTY HANDOVER_LIBRARIES)
  set(folder_map)
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} HANDOVER_FOLDER)
    list(APPEND folder_map "${folder}=${library}")
  endforeach()
  foreach(library IN LISTS libraries)
    # The libraries below this one, followed through their links.
    set(allowed ${library})
    set(pending ${library})
    while(pending)
      list(POP_FRONT pending current)
      get_target_property(links ${current} HANDOVER_LINKS)
      foreach(link IN LISTS links)
        if(link IN_LIST libraries AND NOT link IN_LIST allowed)
          list(APPEND allowed ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endwhile()
    get_target_property(folder ${library} HANDOVER_FOLDER)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/src/${folder}/*.h ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    set(stamp ${CMAKE_BINARY_DIR}/layer-check/${library}.includes)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=${library} "-DFOLDER_MAP=${folder_map}" "-DALLOWED=${allowed}"
              "-DFILES=${files}" -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
      DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
      COMMENT "Checking the includes of ${library}"
      VERBATIM)
    add_custom_target(${library}_include_check ALL DEPENDS ${stamp})
    add_dependencies(${library} ${library}_include_check)
  endforeach()
endfunction()
