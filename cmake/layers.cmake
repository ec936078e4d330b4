# Each target compiles against one folder of the build tree that links to just the source folders it may
# include, so an include across a boundary fails to compile instead of slipping in.
set(GLOMBLE_LAYERS ${CMAKE_BINARY_DIR}/include)

# glomble_layer(name folder...): the folders (relative to the source tree) that the layer sees.
function(glomble_layer name)
  set(root ${GLOMBLE_LAYERS}/${name})
  # Made anew on every configure, so a folder taken off the list is out of reach at once.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    # A folder that does not exist yet is linked all the same, so its first files are reachable.
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
endfunction()

# Private: a target's dependents compile against their own layer, never against the ones they link.
function(glomble_includes target layer)
  if(NOT IS_DIRECTORY ${GLOMBLE_LAYERS}/${layer})
    message(FATAL_ERROR "${target}: no include layer \"${layer}\"")
  endif()
  target_include_directories(${target} PRIVATE ${GLOMBLE_LAYERS}/${layer})
endfunction()
