# The package's documentation folder, share/doc/yesteryear: the licence as a
# machine-readable Debian copyright file, made from LICENSE, and the changelog
# that Debian wants beside it. Included by package.cmake; uses YY_GZIP and
# YY_PACKAGE_MAINTAINER.
set(YY_INSTALL_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/yesteryear")

# copyright: LICENSE's holder and its terms, the terms indented by one space
# with "." for a blank line, as the format wants. LICENSE stays the one text
# of the licence: editing it configures the build again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE yy_license)
if(NOT yy_license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDERS\"")
endif()
set(yy_copyright_holders "${CMAKE_MATCH_1}")
string(FIND "${yy_license}" "Permission is hereby granted" yy_terms_start)
if(yy_terms_start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence's terms")
endif()
string(SUBSTRING "${yy_license}" ${yy_terms_start} -1 yy_terms)
string(STRIP "${yy_terms}" yy_terms)
string(REPLACE "\n\n" "\n.\n" yy_terms "${yy_terms}")
string(REPLACE "\n" "\n " yy_terms "${yy_terms}")
file(WRITE ${CMAKE_BINARY_DIR}/doc/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Yesteryear\n"
  "\n"
  "Files: *\n"
  "Copyright: ${yy_copyright_holders}\n"
  "License: Expat\n"
  " ${yy_terms}\n")
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright DESTINATION ${YY_INSTALL_DOCDIR})

# changelog.gz: one entry, for the version in project(); dated now, or at
# SOURCE_DATE_EPOCH when that is set, so that a rebuild can give the same bytes.
string(TIMESTAMP yy_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${CMAKE_BINARY_DIR}/doc/changelog
  "yesteryear (${PROJECT_VERSION}) unstable; urgency=medium\n"
  "\n"
  "  * Yesteryear ${PROJECT_VERSION}: yoregen, yoreset, yoredb and the history\n"
  "    database, as the README and the manual pages describe them.\n"
  "\n"
  " -- ${YY_PACKAGE_MAINTAINER}  ${yy_changelog_date}\n")
if(YY_GZIP)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
    COMMAND ${YY_GZIP} -9nc ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
    COMMENT "Compressing the changelog"
    VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${YY_INSTALL_DOCDIR})
else()
  install(FILES ${CMAKE_BINARY_DIR}/doc/changelog DESTINATION ${YY_INSTALL_DOCDIR})
endif()
