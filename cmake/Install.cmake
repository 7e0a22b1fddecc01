# What `cmake --install` puts where, and the Debian package CPack makes of it:
#   bin/korvo, share/korvo/res/..., the desktop entry, the icons in the hicolor sizes, the
#   AppStream metainfo and the man page. The installed program finds share/korvo from its own
#   place, so the tree can be installed under any prefix (or DESTDIR) and still run.
include(GNUInstallDirs)

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/packaging")
configure_file("${packaging}/korvo.desktop.in" "${generated}/${KORVO_APP_ID}.desktop" @ONLY)
configure_file("${packaging}/korvo.metainfo.xml.in" "${generated}/${KORVO_APP_ID}.metainfo.xml" @ONLY)

# The man page's options are the program's own --help, so the two never disagree.
add_custom_command(OUTPUT "${generated}/korvo.6"
  COMMAND ${CMAKE_COMMAND} -DKORVO=$<TARGET_FILE:korvo> -DTEMPLATE=${packaging}/korvo.6.in
    -DOUT=${generated}/korvo.6 -DVERSION=${PROJECT_VERSION} -DDATE=${KORVO_RELEASE_DATE}
    -P "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  DEPENDS korvo "${packaging}/korvo.6.in" "${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake"
  COMMENT "Writing the man page from korvo --help"
  VERBATIM)
add_custom_target(korvo_man ALL DEPENDS "${generated}/korvo.6")

install(TARGETS korvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${KORVO_RES_DIR}/res" DESTINATION ${CMAKE_INSTALL_DATADIR}/korvo
  PATTERN ".generated" EXCLUDE)
install(FILES "${generated}/${KORVO_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${generated}/${KORVO_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${generated}/korvo.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(px 16 22 24 32 48 64 128 256 512)
  install(FILES "${KORVO_RES_DIR}/icons/${px}x${px}/korvo.png"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps RENAME "${KORVO_APP_ID}.png")
endforeach()

# The Debian package: the runtime libraries the program links, found by dpkg-shlibdeps, and
# nothing of the build (no -dev package, no compiler).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "korvo")
set(CPACK_PACKAGE_VENDOR "Korvo developers")
set(CPACK_PACKAGE_CONTACT "Korvo developers <korvo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-touch vertical physics platformer")
# CPack puts the summary first; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION " A small cube or disc runs sideways on its own, turns round at walls and
 jumps when you tap. Climb forty levels in four worlds, collect diamonds and
 open new hero skins. Plays with mouse, touch screen, keyboard or gamepad.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KORVO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded while the game runs, not linked, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, libsdl2-ttf-2.0-0, libfontconfig1")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
include(CPack)
