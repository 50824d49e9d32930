# `cpack` in a build tree: a Debian package of the Linux program, or, in the
# Windows build, an installer (.msi) and a zip of Tesselo.exe to hand to a
# Windows user.
set(CPACK_PACKAGE_NAME tesselo)
set(CPACK_PACKAGE_VENDOR "Tesselo developers")
set(CPACK_PACKAGE_CONTACT "Tesselo developers <developers@tesselo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place points and watch their nearest-site diagram")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

if(TESSELO_BACKEND STREQUAL "win32")
  set(CPACK_GENERATOR ZIP External)
  set(CPACK_PACKAGE_FILE_NAME "Tesselo-${PROJECT_VERSION}-win64")
  # The installer shows Windows what the program's version record says of
  # it: its publisher and version are read from there, not written twice.
  set(version_record ${PROJECT_SOURCE_DIR}/res/Tesselo.rc)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_record})
  file(STRINGS ${version_record} record_values REGEX "VALUE \"(CompanyName|ProductVersion)\"")
  foreach(line IN LISTS record_values)
    if(line MATCHES "VALUE \"([A-Za-z]+)\", *\"([^\"]*)\"")
      set(record_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT record_ProductVersion STREQUAL PROJECT_VERSION OR record_CompanyName STREQUAL "")
    message(FATAL_ERROR "the version record (${version_record}) gives version "
      "'${record_ProductVersion}' and publisher '${record_CompanyName}'; the project is ${PROJECT_VERSION}")
  endif()
  # The .msi: cpack stages the install tree (the stripped Tesselo.exe) and
  # cmake/MakeMsi.cmake runs wixl on it.
  find_program(TESSELO_WIXL NAMES wixl REQUIRED DOC "wixl, from Debian's wixl (scripts/deps installs it)")
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/MakeMsi.cmake)
  find_program(TESSELO_MSIBUILD NAMES msibuild REQUIRED DOC "msibuild, from msitools (scripts/deps installs it)")
  set(CPACK_TESSELO_WIXL ${TESSELO_WIXL})
  set(CPACK_TESSELO_MSIBUILD ${TESSELO_MSIBUILD})
  # The id the program gives itself at start-up (CTesseloApp), which its
  # shortcut carries too.
  set(CPACK_TESSELO_APP_ID Tesselo.AppID.NoVersion)
  set(CPACK_TESSELO_WXS ${PROJECT_SOURCE_DIR}/packaging/Tesselo.wxs)
  set(CPACK_TESSELO_ICON ${PROJECT_SOURCE_DIR}/res/Tesselo.ico)
  set(CPACK_TESSELO_MSI_VERSION ${record_ProductVersion})
  set(CPACK_TESSELO_MSI_MANUFACTURER ${record_CompanyName})
  # Never changes: Windows finds the Tesselo an installer replaces by it.
  set(CPACK_TESSELO_MSI_UPGRADE_CODE B512870F-0856-4C3B-8004-FF59AB4BA96D)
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
  # What software centres show of the program, named after its id.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/invalid.tesselo.tesselo.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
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
