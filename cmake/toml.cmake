# SPDX-License-Identifier: GPL-3.0-or-later
# tomlplusplus::header_only: toml++ (Debian's libtomlplusplus-dev) used
# header-only in every build. Its headers come through a folder of their
# own, so that a cross build (the web build) sees them without the rest of
# the machine's headers.
find_path(VORUR_TOML_HEADERS toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_toml_include ${PROJECT_BINARY_DIR}/toml_include)
file(MAKE_DIRECTORY ${_toml_include})
file(CREATE_LINK ${VORUR_TOML_HEADERS}/toml++ ${_toml_include}/toml++ SYMBOLIC)
add_library(tomlplusplus::header_only INTERFACE IMPORTED GLOBAL)
target_include_directories(tomlplusplus::header_only SYSTEM INTERFACE ${_toml_include})
target_compile_definitions(tomlplusplus::header_only INTERFACE TOML_HEADER_ONLY=1)
