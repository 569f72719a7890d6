# The Windows programs end to end under Wine, against the programs of the
# native build (`make test-windows` makes it first and names it here).
set(YY_NATIVE_BUILD "" CACHE PATH "A native build folder whose programs the Windows ones are compared with")

add_test(NAME windows_system_dlls_only
  COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows_programs_test.sh dlls
          "${YY_NATIVE_BUILD}" ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})

if(YY_NATIVE_BUILD AND EXISTS ${YY_NATIVE_BUILD}/yoregen)
  foreach(check yoregen yoredb options)
    add_test(NAME windows_${check}_same_bytes_as_linux
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows_programs_test.sh ${check}
              ${YY_NATIVE_BUILD} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
    set_tests_properties(windows_${check}_same_bytes_as_linux PROPERTIES
      ENVIRONMENT "YY_WINE64=${YY_WINE64}" TIMEOUT 300)
  endforeach()
  # The editor in a tmux pane beside the Linux one.
  add_test(NAME windows_yoreset_same_screen_and_file_as_linux
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/windows_editor_test.sh
            ${YY_NATIVE_BUILD} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(windows_yoreset_same_screen_and_file_as_linux PROPERTIES
    ENVIRONMENT "YY_WINE64=${YY_WINE64}" TIMEOUT 300)
else()
  message(STATUS "No native build in YY_NATIVE_BUILD: the Windows programs are not compared with the Linux ones")
endif()
