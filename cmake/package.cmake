# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package): CPack's DEB generator, the
# dependencies computed from the binaries by dpkg-shlibdeps, everything
# installed under /usr and stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorur)
set(CPACK_PACKAGE_VENDOR "The Vorur developers")
set(CPACK_PACKAGE_CONTACT "The Vorur developers <devel@vorur.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hebrew bingo games of old school disks")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorur plays the Hebrew question-and-answer bingo games that schools
prepared for an old MS-DOS courseware, exactly as they looked and behaved
on a PC with a CGA display. It reads the game disks as they are and never
writes to them.

The package holds the player (a window of any size, or headless runs that
script and record whole games), vorur-make, a tool that makes new games,
printed cards and disks from readable text files, vorur-class, a small
server for playing with a whole class on the school's network, and a small
library of sample games.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What the tool's printed cards are set in, and where screenshots go.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, xdg-user-dirs")
include(CPack)
