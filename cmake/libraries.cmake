# SPDX-License-Identifier: GPL-3.0-or-later
# vorur_add_library(<name> [LINKS <target>...])
#
# One static library of the tree, called from the CMakeLists.txt of its
# folder: the library is that folder, every .cpp in it (a new file there
# needs no edit). A program's main kept there (main.cpp) is its
# program's, never the library's. LINKS are the libraries below it: the only
# ones its code may call, so that a stray include fails at link time.
function(vorur_add_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vorur_add_library(${name}): a library is its folder and takes "
                        "LINKS only, not ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  vorur_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VORUR_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VORUR_FOLDER_${name} "${CMAKE_CURRENT_SOURCE_DIR}")
  set(_below)
  foreach(_lib IN LISTS ARG_LINKS)
    if(_lib MATCHES "^vorur_")
      list(APPEND _below ${_lib})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VORUR_LINKS_${name} "${_below}")
endfunction()

# Writes <build>/library_graph.txt: one line a library, "name archive folder
# below...", for scripts/check-links, which proves from the archives' symbols
# that each library calls only itself and what it links, and that each
# library is one folder of its own; and for scripts/check-map, which holds
# CONTRIBUTING's map of the libraries to it.
function(vorur_write_library_graph)
  get_property(_libs GLOBAL PROPERTY VORUR_LIBRARIES)
  set(_lines)
  foreach(_lib IN LISTS _libs)
    get_property(_below GLOBAL PROPERTY VORUR_LINKS_${_lib})
    get_property(_folder GLOBAL PROPERTY VORUR_FOLDER_${_lib})
    list(JOIN _below " " _below_text)
    list(APPEND _lines "${_lib} $<TARGET_FILE:${_lib}> ${_folder} ${_below_text}")
  endforeach()
  list(JOIN _lines "\n" _text)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/library_graph.txt CONTENT "${_text}\n")
endfunction()
