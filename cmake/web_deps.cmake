# SPDX-License-Identifier: GPL-3.0-or-later
# The C libraries of the tool's core in the web build: GNU FriBidi, libpng and
# zlib built for WebAssembly from Debian's source packages by scripts/web-deps,
# into a cache outside the clone (built once, then found there).
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps
  OUTPUT_VARIABLE VORUR_WEB_DEPS_PREFIX
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _web_deps_status)
if(NOT _web_deps_status EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps could not build the WebAssembly libraries")
endif()
set(_prefix ${VORUR_WEB_DEPS_PREFIX})
add_library(VorurWeb::zlib STATIC IMPORTED)
set_target_properties(VorurWeb::zlib PROPERTIES IMPORTED_LOCATION ${_prefix}/lib/libz.a)
add_library(VorurWeb::PNG STATIC IMPORTED)
set_target_properties(VorurWeb::PNG PROPERTIES IMPORTED_LOCATION ${_prefix}/lib/libpng.a
  INTERFACE_INCLUDE_DIRECTORIES ${_prefix}/include INTERFACE_LINK_LIBRARIES VorurWeb::zlib)
add_library(VorurWeb::FriBidi STATIC IMPORTED)
set_target_properties(VorurWeb::FriBidi PROPERTIES IMPORTED_LOCATION ${_prefix}/lib/libfribidi.a
  INTERFACE_INCLUDE_DIRECTORIES ${_prefix}/include/fribidi)
