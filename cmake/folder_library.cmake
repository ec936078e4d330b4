# glomble_check_includes(target dir [group...]): before `target` compiles, its folder's sources are read
# for includes that climb out of the folder, reach an engine module's internal headers from outside the
# engine, or take a third-party header of a group not named here (cmake/check_includes.cmake lists them).
function(glomble_check_includes target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
  string(REPLACE "/" "_" tag ${dir})
  set(stamp ${CMAKE_BINARY_DIR}/include_checks/${tag}.ok)
  if(NOT TARGET include_check_${tag})
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DFOLDER=${dir} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} "-DALLOWED=${ARGN}"
              -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${srcs} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
      COMMENT "Checking the includes of ${dir}/"
      VERBATIM)
    add_custom_target(include_check_${tag} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} include_check_${tag})
endfunction()

# glomble_library(name dir layer [WHOLE] [THIRD_PARTY group...]): one static library of a folder's
# sources, compiled against the layer, with the third-party headers of the groups named (none unless
# told). A folder without sources yet is an interface library that passes its links on, and becomes a
# static one when its first file appears (the glob reconfigures). WHOLE: the folder's files register
# themselves from statics that nothing else refers to, so the archive is linked whole wherever it is linked.
function(glomble_library name dir layer)
  cmake_parse_arguments(arg "WHOLE" "" "THIRD_PARTY" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.hpp)
  # A header with no source of its own may be included only from other layers, where its stray includes
  # would compile: each is compiled once on its own, in this layer.
  foreach(header ${headers})
    string(REGEX REPLACE "\\.hpp$" ".cpp" own ${header})
    if(srcs AND NOT own IN_LIST srcs)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
      set(check ${CMAKE_CURRENT_BINARY_DIR}/header_checks/${rel}.cpp)
      file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${rel}\"\n")
      list(APPEND srcs ${check})
    endif()
  endforeach()
  if(NOT srcs)
    add_library(${name} INTERFACE)
  elseif(arg_WHOLE)
    add_library(${name}_objects STATIC ${srcs})
    glomble_includes(${name}_objects ${layer})
    glomble_check_includes(${name}_objects ${dir} ${arg_THIRD_PARTY})
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_objects>")
  else()
    add_library(${name} STATIC ${srcs})
    glomble_includes(${name} ${layer})
    glomble_check_includes(${name} ${dir} ${arg_THIRD_PARTY})
  endif()
endfunction()

# glomble_link_private(name lib...): what a folder's library uses inside itself alone. Its headers and
# include folders reach no one who links the library; its code is still linked in.
function(glomble_link_private name)
  if(TARGET ${name}_objects)
    target_link_libraries(${name}_objects PRIVATE ${ARGN})
  else()
    target_link_libraries(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# What a folder's library links, whichever kind glomble_library made.
function(glomble_link name)
  if(TARGET ${name}_objects)
    target_link_libraries(${name}_objects PUBLIC ${ARGN})
  else()
    get_target_property(kind ${name} TYPE)
    if(kind STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(${name} INTERFACE ${ARGN})
    else()
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  endif()
endfunction()
