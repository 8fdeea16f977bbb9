# SPDX-License-Identifier: GPL-3.0-or-later
# vorur_add_library(<name> [DIRS <dir>...] [EXCEPT <file>...] [SOURCES <file>...]
#                   [LINKS <target>...])
#
# One static library of the tree. DIRS takes every .cpp of those folders (a
# new file there needs no edit), EXCEPT leaves out files that belong to
# another library, SOURCES names files one by one. Paths are relative to the
# calling CMakeLists.txt. LINKS are the libraries below it: the only ones its
# code may call, so that a stray include fails at link time.
function(vorur_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCEPT;SOURCES;LINKS" ${ARGN})
  set(_srcs)
  foreach(_dir IN LISTS ARG_DIRS)
    # Normalised, so that EXCEPT matches also for DIRS "."
    cmake_path(ABSOLUTE_PATH _dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE
               OUTPUT_VARIABLE _abs)
    string(REGEX REPLACE "/$" "" _abs "${_abs}")
    file(GLOB _found CONFIGURE_DEPENDS ${_abs}/*.cpp)
    list(APPEND _srcs ${_found})
  endforeach()
  foreach(_file IN LISTS ARG_EXCEPT)
    list(REMOVE_ITEM _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  foreach(_file IN LISTS ARG_SOURCES)
    list(APPEND _srcs ${CMAKE_CURRENT_SOURCE_DIR}/${_file})
  endforeach()
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  vorur_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VORUR_LIBRARIES ${name})
  set(_below)
  foreach(_lib IN LISTS ARG_LINKS)
    if(_lib MATCHES "^vorur_")
      list(APPEND _below ${_lib})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VORUR_LINKS_${name} "${_below}")
endfunction()

# Writes <build>/library_graph.txt: one line a library, "name archive below...",
# for scripts/check-links, which proves from the archives' symbols that each
# library calls only itself and what it links.
function(vorur_write_library_graph)
  get_property(_libs GLOBAL PROPERTY VORUR_LIBRARIES)
  set(_lines)
  foreach(_lib IN LISTS _libs)
    get_property(_below GLOBAL PROPERTY VORUR_LINKS_${_lib})
    list(JOIN _below " " _below_text)
    list(APPEND _lines "${_lib} $<TARGET_FILE:${_lib}> ${_below_text}")
  endforeach()
  list(JOIN _lines "\n" _text)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/library_graph.txt CONTENT "${_text}\n")
endfunction()
