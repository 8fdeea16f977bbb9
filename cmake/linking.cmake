# SPDX-License-Identifier: GPL-3.0-or-later
# How the native programs are linked, for a lean start. Not in the sanitizer
# and fuzz builds, whose runtimes need the whole of what they instrument and
# take over parts of the shared libstdc++.
if(VORUR_NATIVE AND NOT VORUR_SANITIZE AND NOT VORUR_FUZZ)
  set(VORUR_LEAN_LINK ON)
  # Each function and datum in a section of its own, so that the linker
  # leaves out what no program calls: the player's code mapped at start (and
  # so its resident memory) is a fifth smaller.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
else()
  set(VORUR_LEAN_LINK OFF)
endif()

# vorur_static_cxx_runtime(<target>...)
#
# The programs carry the parts of the C++ runtime they use (libstdc++ and
# libgcc's unwinder, linked statically) instead of loading the shared ones:
# those are three libraries more for each start to map and relocate, a third
# of a headless run's start.
function(vorur_static_cxx_runtime)
  if(VORUR_LEAN_LINK)
    foreach(_target IN LISTS ARGN)
      target_link_options(${_target} PRIVATE -static-libstdc++ -static-libgcc)
    endforeach()
  endif()
endfunction()
