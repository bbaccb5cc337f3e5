# The Windows packages of the Windows build: `make package-windows`.
#   varnolo-VERSION-win64.exe  an installer (NSIS, packaging/NSIS.template.in)
#   varnolo-VERSION-win64.zip  the same files in one folder, to run from there
# Both hold the two programs, which need no DLL beside them, and the licence.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME varnolo)
set(CPACK_PACKAGE_VENDOR "The Varnolo developers")
set(CPACK_PACKAGE_FILE_NAME varnolo-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Varnolo)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Varnolo)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# The installer's own template, found here in place of CPack's.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_PACKAGE_NAME "Varnolo ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME Varnolo)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The program the shortcut starts; its icon is the shortcut's, the installer's
# and the one "Apps" shows.
set(CPACK_NSIS_INSTALLED_ICON_NAME varnolo.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/varnolo.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/varnolo.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "${VARNOLO_HOMEPAGE}")
include(CPack)
