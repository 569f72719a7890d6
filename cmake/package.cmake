# The Debian package `yesteryear`, made by CPack from the install rules
# (`make package`, or `cpack -G DEB` in the build folder).
set(YY_PACKAGE_MAINTAINER "Yesteryear maintainers <maintainers@users.noreply.c-seed-430d83bb.example>"
    CACHE STRING "Maintainer named in the Debian package and its changelog")
include(${CMAKE_CURRENT_LIST_DIR}/package_docs.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yesteryear)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${YY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily history bulletin for the display files of a BBS")
# One line a line of the control file; CPack indents them as dpkg wants.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Yesteryear writes a bulletin for the callers of a bulletin board system."
  "Once a day, run from cron or a systemd timer, yoregen looks up what"
  "happened on this day in history and writes it, N years ago today, as an"
  "ANSI colour screen and a plain code page 437 screen into the board's"
  "display files: replacing them, adding to their end, or putting the day's"
  "screen in front of what they hold, without losing an end-of-file mark or"
  "a SAUCE record."
  ""
  "yoreset is the full-screen editor for its configuration, and yoredb"
  "builds, dumps and checks history databases. A database with an entry for"
  "every day of the year is included.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# CPack's installation into its staging folder makes the folders with these
# modes, not the packager's umask's (cmake/install.cmake).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${YY_INSTALL_DIRECTORY_PERMISSIONS})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross-built package is for the target's architecture, not this machine's.
if(CMAKE_CROSSCOMPILING AND YY_CROSS_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${YY_CROSS_DEBIAN_ARCH})
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${YY_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the shared libraries the programs link with,
# found by dpkg-shlibdeps (package dpkg-dev); for a cross-built package, the
# target architecture's libraries installed through multiarch. yoregen loads
# terminfo (libtinfo.so.6, terminal/clear_screen_sequence.h) at run time, and
# only on a terminal; yoreset links it, so libtinfo6 is among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The terminal types of SyncTERM and other BBS terminals, and of newer ones.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ncurses-term")
# yoregen --preview --png loads libansilove at run time (dlopen), never
# linked: a suggestion, so that a board without pictures goes without it and
# the image libraries it brings.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libansilove1)

include(CPack)
