# The toolchain of the windows preset: the toolchain file of the Qt for
# Windows that cmake/build-qt-win32.sh builds, in VARNOLO_QT_PREFIX or else
# ~/.cache/varnolo/qt-VERSION-mingw-w64 with the VERSION of cmake/qt-version.
# It loads cmake/mingw-w64.cmake in turn (QT_CHAINLOAD_TOOLCHAIN_FILE).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/qt-version varnolo_qt_version LIMIT_COUNT 1)
if(DEFINED ENV{VARNOLO_QT_PREFIX})
  set(varnolo_qt_prefix $ENV{VARNOLO_QT_PREFIX})
else()
  set(varnolo_qt_prefix $ENV{HOME}/.cache/varnolo/qt-${varnolo_qt_version}-mingw-w64)
endif()
if(NOT EXISTS ${varnolo_qt_prefix}/lib/cmake/Qt6/qt.toolchain.cmake)
  message(FATAL_ERROR "No Qt for Windows in ${varnolo_qt_prefix}: `make windows` builds it "
                      "(cmake/build-qt-win32.sh)")
endif()
include(${varnolo_qt_prefix}/lib/cmake/Qt6/qt.toolchain.cmake)
