# `cpack` in a build tree: a Debian package of the Linux program, or, in the
# Windows build, a zip of Tesselo.exe to hand to a Windows user.
set(CPACK_PACKAGE_NAME tesselo)
set(CPACK_PACKAGE_VENDOR "Tesselo developers")
set(CPACK_PACKAGE_CONTACT "Tesselo developers <developers@tesselo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place points and watch their nearest-site diagram")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(TESSELO_BACKEND STREQUAL "win32")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "Tesselo-${PROJECT_VERSION}-win64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The summary above is the synopsis; this is the body under it.
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tesselo shows the nearest-site diagram of points placed on a 1024 x 768\n"
    "canvas with the mouse: the cell edges, the vertices and the area of each\n"
    "cell, rebuilt live while a point is dragged.")
  # The libraries the program links are found by dpkg-shlibdeps; the fonts
  # are what the About box and the labels are drawn in.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tesselo.invalid/")
  # A package names its copyright and its changes in its documentation folder.
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tesselo)
  set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Package change log")
  add_custom_target(tesselo_changelog ALL DEPENDS ${changelog})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
  install(FILES ${changelog} DESTINATION ${doc_dir})
  set(manual ${CMAKE_BINARY_DIR}/packaging/tesselo.1.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/tesselo.1 > ${manual}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/tesselo.1
    COMMENT "Manual page")
  add_custom_target(tesselo_manual ALL DEPENDS ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # As with the icons: whatever builds the program also builds what its
  # install copies.
  add_dependencies(tesselo tesselo_changelog tesselo_manual)
endif()

include(CPack)
