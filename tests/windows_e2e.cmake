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
# Left out: the tests at 200% scale, since under Wine the windows keep
# their size with QT_SCALE_FACTOR=2 (Windows scales by its own dots per
# inch); and a refused report name, because under Wine the Enter that closes
# the error box also reaches the Save button beneath it, which refuses the
# name again.
add_test(NAME EndToEnd
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${VARNOLO_HOST_E2E_TESTS}
                 --gtest_filter=-AtScaleTwo.*:EndToEnd.ARefusedReportNameThenAGoodOne)
set_tests_properties(EndToEnd PROPERTIES
  TIMEOUT 300 RUN_SERIAL TRUE
  ENVIRONMENT "VARNOLO_E2E_PROGRAM=${CMAKE_BINARY_DIR}/wine-run $<TARGET_FILE:varnolo>")
