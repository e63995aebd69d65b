# The installed game: bin/stratum; its designer data and fonts in
# share/stratum, where the executable finds them as ../share/stratum; the
# desktop entry, the icons (16 to 512 px, drawn by `stratum icon` from the
# game's own sprites) and the AppStream metadata where desktops look for
# them. `make package` turns this into a .deb with CPack.
include(GNUInstallDirs)
set(STRATUM_APP_ID org.stratum.game)

install(TARGETS stratum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/stratum)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${STRATUM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${STRATUM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(icons "")
foreach(size 16 22 24 32 48 64 128 256 512)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${STRATUM_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND stratum icon --size ${size} --out ${icon}
    DEPENDS stratum
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(stratum_icons ALL DEPENDS ${icons})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stratum)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Stratum developers")
set(CPACK_PACKAGE_CONTACT "The Stratum developers <games@stratum.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle digging game")
set(CPACK_PACKAGE_DESCRIPTION "A team of small diggers digs a pit layer by layer and earns money for every block.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://stratum.example.org/")
# dpkg-shlibdeps names the runtime libraries the executable links (SDL2,
# epoxy, SQLite, spdlog, fmt, stb). libepoxy opens the GL driver itself at
# run time, so that one is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
include(CPack)
