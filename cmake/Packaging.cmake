# Installation and the Debian packages: "hemu" (desktop program and administrator's tool)
# and "hemu-server" (directory service, systemd units, Firebird configuration).
include(GNUInstallDirs)

set(_pkg ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS hemu hemu-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT hemu)
install(TARGETS hemu-dirsvc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# The template and catalogue databases, built by the administrator's tool at install time and
# copied by "hemu-admin init" (and the program's first start) into a program folder.
install(CODE "
  set(_tmp \"${CMAKE_BINARY_DIR}/install-data\")
  file(REMOVE_RECURSE \"\${_tmp}\")
  execute_process(COMMAND \"$<TARGET_FILE:hemu-admin>\" --home \"\${_tmp}\" init
                  RESULT_VARIABLE _rc OUTPUT_QUIET)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR \"hemu-admin init failed: \${_rc}\")
  endif()
  file(INSTALL \"\${_tmp}/data/DOZUVI.FDB\" \"\${_tmp}/data/MUTILDB.FDB\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/hemu/data\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
" COMPONENT hemu)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Excel/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hemu/Excel
        COMPONENT hemu FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${_pkg}/hemu.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT hemu)
install(FILES ${_pkg}/icons/hemu.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT hemu)
foreach(_size 48 128)
  install(FILES ${_pkg}/icons/hemu-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME hemu.png COMPONENT hemu)
endforeach()

# Man pages and the Debian documentation files, compressed as the policy asks.
set(_gen ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${_gen})
set(_generated)
foreach(_man hemu hemu-admin hemu-dirsvc)
  add_custom_command(OUTPUT ${_gen}/${_man}.1.gz
                     COMMAND gzip -9n -c ${_pkg}/man/${_man}.1 > ${_gen}/${_man}.1.gz
                     DEPENDS ${_pkg}/man/${_man}.1 VERBATIM)
  list(APPEND _generated ${_gen}/${_man}.1.gz)
endforeach()
foreach(_component hemu server)
  set(_log ${_gen}/changelog-${_component})
  if(_component STREQUAL "hemu")
    set(_name hemu)
  else()
    set(_name hemu-server)
  endif()
  file(WRITE ${_log} "${_name} (${PROJECT_VERSION}) stable; urgency=medium\n\n"
                     "  * Packaged release ${PROJECT_VERSION}.\n\n"
                     " -- hemu developers <dev@hemu.invalid>  Sun, 13 Dec 2026 08:00:00 +0000\n")
  add_custom_command(OUTPUT ${_log}.gz COMMAND gzip -9n -c ${_log} > ${_log}.gz DEPENDS ${_log} VERBATIM)
  list(APPEND _generated ${_log}.gz)
  install(FILES ${_log}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${_name} RENAME changelog.gz
          COMPONENT ${_component})
  install(FILES ${_pkg}/debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${_name} COMPONENT ${_component})
endforeach()
add_custom_target(hemu_package_files ALL DEPENDS ${_generated})
install(FILES ${_gen}/hemu.1.gz ${_gen}/hemu-admin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT hemu)
install(FILES ${_gen}/hemu-dirsvc.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)

# The server side: units, configuration (conffiles), enabled by the maintainer scripts.
install(FILES ${_pkg}/systemd/hemu-dirsvc.service ${_pkg}/systemd/hemu-firebird.service
        DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${_pkg}/systemd/dirsvc.ini DESTINATION /etc/hemu COMPONENT server)
install(FILES ${_pkg}/systemd/firebird.conf DESTINATION /etc/hemu/firebird COMPONENT server)

set(CPACK_PACKAGE_NAME hemu)
set(CPACK_PACKAGE_VENDOR "hemu developers")
set(CPACK_PACKAGE_CONTACT "hemu developers <dev@hemu.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL hemu server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_HEMU_PACKAGE_NAME hemu)
set(CPACK_DEBIAN_HEMU_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_HEMU_DESCRIPTION "purchase, sales and inventory desktop program\n"
    " 禾木进销存高级版 keeps the goods, partners, bills, stock and money\n"
    " of a small trading company in Firebird account sets; hemu-admin\n"
    " prepares program folders and account sets.")
# The embedded engine is a plugin the client library loads by name, so no library link shows it.
set(CPACK_DEBIAN_HEMU_PACKAGE_DEPENDS "firebird3.0-server-core")
set(CPACK_DEBIAN_HEMU_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-cjk")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME hemu-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "server side of the hemu network edition\n"
    " The directory service hemu-dirsvc (port 9290) and the systemd units\n"
    " of it and of the Firebird server on port 9291 that the network and\n"
    " cloud editions of hemu use.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "firebird3.0-server, firebird3.0-utils, adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    "${_gen}/postinst;${_gen}/prerm;${_gen}/postrm;${_gen}/conffiles")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
configure_file(${_pkg}/debian/server-postinst ${_gen}/postinst COPYONLY)
configure_file(${_pkg}/debian/server-prerm ${_gen}/prerm COPYONLY)
configure_file(${_pkg}/debian/server-postrm ${_gen}/postrm COPYONLY)
configure_file(${_pkg}/debian/server-conffiles ${_gen}/conffiles COPYONLY)
include(CPack)
