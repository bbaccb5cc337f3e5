# The end-to-end test of the Windows program. The Linux build's e2e_tests
# (a program of this machine: it drives X windows through xdotool and Xlib)
# starts varnolo.exe through Wine on Xvfb, where Wine's windows are X
# windows. `make test-windows` builds it and names it here.
set(VARNOLO_HOST_E2E_TESTS "" CACHE FILEPATH
    "The Linux build's e2e_tests, to drive the Windows program under Wine")
if(NOT VARNOLO_HOST_E2E_TESTS OR NOT XVFB_RUN)
  message(WARNING "No VARNOLO_HOST_E2E_TESTS or xvfb-run: the end-to-end test is not run")
  return()
endif()
# Left out:
# - the desktops at other scales, since under Wine the windows keep their
#   size with QT_SCALE_FACTOR (Windows scales by its own dots per inch);
# - a refused report name, because under Wine the Enter that closes the
#   error box also reaches the Save button beneath it, which refuses the
#   name again;
# - what only a Linux desktop has: Wayland, the X window class of the
#   desktop entry, and POSIX signals held back in Qt's threads.
set(left_out "*scale*:WaylandOnly.*:EndToEnd.ARefusedReportNameThenAGoodOne")
string(APPEND left_out ":EndToEnd.TheWindowsClassIsTheOneItsDesktopEntryNames:EndToEnd.TheMainThreadTakesTheInterrupts")
# Wine's desktop belongs to the prefix's Wine server and shows its windows
# on the X display of the program that started it: one that tests or the
# test discovery started without a display keeps every later window off
# Xvfb. The test, which runs alone, starts with a server of its own.
set(fresh_server "")
if(VARNOLO_WINESERVER)
  # One command a line: a semicolon would split the CMake list.
  set(fresh_server sh -c "export WINEPREFIX='${VARNOLO_WINEPREFIX}'
'${VARNOLO_WINESERVER}' -k 2>/dev/null
'${VARNOLO_WINESERVER}' -w
exec \"$@\"" fresh-wine-server)
endif()
# Another program's window, which the desktop makes the active one when a
# window of the run hides: the window shown next must come to the front.
add_executable(foreground_watcher WIN32 e2e/foreground_watcher.cpp)
target_link_options(foreground_watcher PRIVATE -municode)
add_test(NAME EndToEnd
         COMMAND ${fresh_server} ${XVFB_COMMAND} ${VARNOLO_HOST_E2E_TESTS}
                 --gtest_filter=-${left_out})
set_tests_properties(EndToEnd PROPERTIES
  TIMEOUT 300 RUN_SERIAL TRUE
  ENVIRONMENT "VARNOLO_E2E_PROGRAM=${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:varnolo>;VARNOLO_E2E_ANOTHER_PROGRAM=${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:foreground_watcher>")
