# `make package-windows`: build-windows/yesteryear-VERSION-win64.zip, ready
# to unpack into a BBS folder: the three programs (stripped), the database,
# the licence, a README and the manual pages as text, every text file with
# CR LF line ends.
find_program(YY_GROFF groff)
set(YY_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package)
set(YY_WINDOWS_ZIP ${CMAKE_BINARY_DIR}/yesteryear-${PROJECT_VERSION}-win64.zip)

set(stage_files)
set(stage_commands)
foreach(program yoregen yoreset yoredb)
  list(APPEND stage_files ${YY_PACKAGE_STAGE}/${program}.exe)
  list(APPEND stage_commands COMMAND ${CMAKE_STRIP} -o ${YY_PACKAGE_STAGE}/${program}.exe $<TARGET_FILE:${program}>)
endforeach()
list(APPEND stage_files ${YY_PACKAGE_STAGE}/YOREGEN.DBF)
list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/YOREGEN.DBF ${YY_PACKAGE_STAGE}/YOREGEN.DBF)

# Text files: the name in the package, then the source.
set(text_files README.TXT packaging/README-windows.txt)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  list(APPEND text_files LICENSE.TXT LICENSE)
endif()
list(LENGTH text_files n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET text_files ${i} name)
  list(GET text_files ${j} source)
  list(APPEND stage_files ${YY_PACKAGE_STAGE}/${name})
  list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${source}
       -DOUT=${YY_PACKAGE_STAGE}/${name} -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
endforeach()
if(YY_GROFF)
  foreach(page yoregen.1:YOREGEN.TXT yoreset.1:YORESET.TXT yoredb.1:YOREDB.TXT yoregen.5:FORMATS.TXT)
    string(REPLACE ":" ";" parts ${page})
    list(GET parts 0 source)
    list(GET parts 1 name)
    list(APPEND stage_files ${YY_PACKAGE_STAGE}/${name})
    list(APPEND stage_commands COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/man/${source}
         -DOUT=${YY_PACKAGE_STAGE}/${name} -DGROFF=${YY_GROFF} -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  endforeach()
else()
  message(STATUS "No groff (Debian package groff-base): the Windows package cannot hold the manual")
endif()

set(zip_names)
foreach(f ${stage_files})
  get_filename_component(name ${f} NAME)
  list(APPEND zip_names ${name})
endforeach()

add_custom_command(
  OUTPUT ${YY_WINDOWS_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${YY_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${YY_PACKAGE_STAGE}
  ${stage_commands}
  # The files at the top of the archive, dated alike, so that the same build
  # gives the same archive.
  COMMAND ${CMAKE_COMMAND} -E chdir ${YY_PACKAGE_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${YY_WINDOWS_ZIP} --format=zip --mtime=2000-01-01 ${zip_names}
  DEPENDS yoregen yoreset yoredb history_database packaging/README-windows.txt cmake/windows_text.cmake
          man/yoregen.1 man/yoreset.1 man/yoredb.1 man/yoregen.5
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Packing ${YY_WINDOWS_ZIP}"
  VERBATIM)
add_custom_target(windows_package DEPENDS ${YY_WINDOWS_ZIP})

add_test(NAME windows_package_unpacks_and_runs
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows_package_test.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
          ${YY_WINDOWS_ZIP} ${zip_names})
set_tests_properties(windows_package_unpacks_and_runs PROPERTIES
  ENVIRONMENT "YY_WINE64=${YY_WINE64}" TIMEOUT 300 RUN_SERIAL TRUE)
