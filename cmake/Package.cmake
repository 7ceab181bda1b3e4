# What the Debian package installs, and CPack's description of it (scripts/package builds it).
include(GNUInstallDirs)

set(LUMINGLU_HOMEPAGE "https://luminglu.example.org" CACHE STRING "The program's web page, named in its AppStream metadata")
set(LUMINGLU_MAINTAINER "Luminglu developers <packaging@luminglu.example.org>" CACHE STRING "The package's maintainer")

set(PACKAGE_SOURCE ${PROJECT_SOURCE_DIR}/data/package)
set(PACKAGE_MADE ${PROJECT_BINARY_DIR}/package-files)
file(MAKE_DIRECTORY ${PACKAGE_MADE})
configure_file(${PACKAGE_SOURCE}/cn.luminglu.luminglu.metainfo.xml.in ${PACKAGE_MADE}/cn.luminglu.luminglu.metainfo.xml @ONLY)

# The icon's PNG sizes drawn from its SVG, the manual pages and the changelog compressed as Debian keeps them.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(ICON_SIZES 16 32 48 64 128 256)
set(PACKAGE_OUTPUTS)
foreach(size ${ICON_SIZES})
  add_custom_command(OUTPUT ${PACKAGE_MADE}/icons/${size}/luminglu.png
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_MADE}/icons/${size}
                     COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${PACKAGE_SOURCE}/icons/luminglu.svg -o ${PACKAGE_MADE}/icons/${size}/luminglu.png
                     DEPENDS ${PACKAGE_SOURCE}/icons/luminglu.svg VERBATIM)
  list(APPEND PACKAGE_OUTPUTS ${PACKAGE_MADE}/icons/${size}/luminglu.png)
  install(FILES ${PACKAGE_MADE}/icons/${size}/luminglu.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(page luminglu luminglu-xls)
  configure_file(${PACKAGE_SOURCE}/${page}.1 ${PACKAGE_MADE}/${page}.1 @ONLY)
  add_custom_command(OUTPUT ${PACKAGE_MADE}/${page}.1.gz
                     COMMAND ${GZIP} -9nfk ${PACKAGE_MADE}/${page}.1
                     DEPENDS ${PACKAGE_MADE}/${page}.1 VERBATIM)
  list(APPEND PACKAGE_OUTPUTS ${PACKAGE_MADE}/${page}.1.gz)
  install(FILES ${PACKAGE_MADE}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_command(OUTPUT ${PACKAGE_MADE}/changelog.gz
                   COMMAND ${GZIP} -9nc ${PACKAGE_SOURCE}/changelog > ${PACKAGE_MADE}/changelog.gz
                   DEPENDS ${PACKAGE_SOURCE}/changelog)
list(APPEND PACKAGE_OUTPUTS ${PACKAGE_MADE}/changelog.gz)
add_custom_target(package_files ALL DEPENDS ${PACKAGE_OUTPUTS})

install(TARGETS luminglu luminglu-xls RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PACKAGE_SOURCE}/cn.luminglu.luminglu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGE_MADE}/cn.luminglu.luminglu.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PACKAGE_SOURCE}/icons/luminglu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGE_SOURCE}/copyright ${PACKAGE_MADE}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME luminglu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "letting the units of a factory and workshop estate (鹿鸣庐(厂房版))")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The desktop program with which the management office of a factory and workshop
estate lets its units: units and tenants, check-in, meter readings and utility
bills, rent bills by payment cycle, collection with receipts and late fees,
check-out with deposit settlement, a day-by-day ledger and statements, SMS
notices, backup and restore. Its windows are in Chinese. It keeps an estate in
SQLite, or in PostgreSQL for offices with several workstations.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMINGLU_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${LUMINGLU_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries from the binaries; what they load at run time (the database drivers, the window
# system's plugin), the Chinese font and Qt's own texts in Chinese by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins, fonts-noto-cjk, qt6-translations-l10n")
include(CPack)
