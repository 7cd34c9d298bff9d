# Installing and packaging: the two programs, kassio-call, kassio-http and kassio-emulator
# under the usual prefix, with desktop entries, icons, manual pages made from
# the programs' own --help, and a Debian package through CPack
# (scripts/package.sh).

include(GNUInstallDirs)
set(KASSIO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kassio)   # named after the package

install(TARGETS KassioTest Taxomat kassio-call kassio-http kassio-emulator
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/kassiotest.desktop ${CMAKE_CURRENT_LIST_DIR}/taxomat.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/kassiotest.svg ${CMAKE_CURRENT_LIST_DIR}/icons/taxomat.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The English catalogue is compiled into KassioTest; the source catalogue is
# installed beside the documentation for translators.
install(FILES ${CMAKE_SOURCE_DIR}/locale/KassioTest_en.ts
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kassio/translations)

# Manual pages, made from --help after each build of the program, compressed
# as Debian wants them (gzip -n: no name or time in the header, so the
# package is reproducible).
find_program(KASSIO_GZIP gzip)
set(_man_dir ${CMAKE_BINARY_DIR}/man)
function(kassio_man_page target summary)
  set(_page ${_man_dir}/${target}.1)
  add_custom_command(OUTPUT ${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_man_dir}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
            -DVERSION=${PROJECT_VERSION} "-DSUMMARY=${summary}" -DOUTPUT=${_page}
            -P ${CMAKE_SOURCE_DIR}/packaging/HelpToMan.cmake
    COMMAND ${KASSIO_GZIP} -9nf ${_page}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/packaging/HelpToMan.cmake
    COMMENT "Manual page for ${target}"
    VERBATIM)
  add_custom_target(man-${target} ALL DEPENDS ${_page}.gz)
  install(FILES ${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
if(KASSIO_GZIP)
  kassio_man_page(kassio-call "call one method of the fiscal register driver from the command line")
  kassio_man_page(kassio-http "the fiscal registers over HTTP with a JSON API")
  kassio_man_page(kassio-emulator "the emulated fiscal register as a device on TCP and a serial line")
  kassio_man_page(KassioTest "the fiscal register driver test bench")
  kassio_man_page(Taxomat "the fiscal register registration wizard")
endif()

# Debian documentation every package carries.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/copyright COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${KASSIO_DOC_DIR})
if(KASSIO_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${KASSIO_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
  add_custom_target(kassio-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${KASSIO_DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME kassio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kassio developers")
set(CPACK_PACKAGE_CONTACT "Kassio developers <team@kassio.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test bench and fiscalization wizard for fiscal cash registers")
set(CPACK_PACKAGE_DESCRIPTION
  "Desktop tools for the technicians who install, service and test fiscal cash
registers, and for the developers of cash-register software: KassioTest, the
driver test bench, and Taxomat, the fiscalization wizard, with kassio-call to
call one driver method from a shell, kassio-http to reach the registers from
any program over HTTP and JSON, and kassio-emulator, an emulated fiscal
register on TCP and on a serial line.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins are a separate package; the programs cannot show a
# window without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kassio.example.org")
include(CPack)
