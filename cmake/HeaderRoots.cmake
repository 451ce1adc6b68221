# Layers the build enforces. An include names a header from the project's
# folder ("extract/local_text.h"), but the project's folder is no include
# folder: each library shows its own headers, and only those, through an
# include folder of its own in the build tree, where a one-line header
# stands for each of them and includes the real one. A file therefore finds
# the headers of the libraries its target links and no others: a layer that
# includes a header of a layer above it does not compile.

# kestrova_header_root(<variable> [FOLDERS folder...] [FILES header...]
#                      [EXCEPT header...] NAME name): writes the stand-ins for
# the headers of FOLDERS (each folder's own *.h, not its subfolders') and
# FILES, less EXCEPT, all relative to the project's folder, into a folder of
# the build tree named after NAME, and sets <variable> to that folder. A
# header added to a listed folder is found when the build next runs; the
# stand-ins of headers that have gone are removed.
function(kestrova_header_root variable)
  cmake_parse_arguments(ARG "" "NAME" "FOLDERS;FILES;EXCEPT" ${ARGN})
  set(headers ${ARG_FILES})
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND headers ${found})
  endforeach()
  if(ARG_EXCEPT)
    list(REMOVE_ITEM headers ${ARG_EXCEPT})
  endif()

  set(root ${PROJECT_BINARY_DIR}/header_roots/${ARG_NAME})
  foreach(header IN LISTS headers)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "kestrova_header_root(${ARG_NAME}): no header ${header}")
    endif()
    # The path from the stand-in to the header, relative, so that build
    # folders in different checkouts compile to the same (cached) result.
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(RELATIVE_PATH to_header ${folder} ${PROJECT_SOURCE_DIR}/${header})
    # Written only when it changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT ${root}/${header} CONTENT "#include \"${to_header}\"\n")
  endforeach()

  file(GLOB_RECURSE written RELATIVE ${root} ${root}/*)
  foreach(stand_in IN LISTS written)
    if(NOT stand_in IN_LIST headers)
      file(REMOVE ${root}/${stand_in})
    endif()
  endforeach()
  set(${variable} ${root} PARENT_SCOPE)
endfunction()

# kestrova_headers(<target> [FOLDERS ...] [FILES ...] [EXCEPT ...]): shows
# these headers to the target and to whatever links it (to the target alone
# for a program or a plugin).
function(kestrova_headers target)
  kestrova_header_root(root NAME ${target} ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  elseif(type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
    target_include_directories(${target} PUBLIC ${root})
  else()
    target_include_directories(${target} PRIVATE ${root})
  endif()
endfunction()
