# The .msi, made by wixl from packaging/Tesselo.wxs and the staged install tree.
# cpack runs it as the External generator's script (cmake/Packaging.cmake sets
# the CPACK_ variables below); a test may run it with -P and the same
# variables to make an installer of another version.
cmake_policy(VERSION 3.25)
foreach(name CPACK_TEMPORARY_DIRECTORY CPACK_TOPLEVEL_DIRECTORY CPACK_PACKAGE_FILE_NAME CPACK_TESSELO_WIXL
    CPACK_TESSELO_WXS CPACK_TESSELO_ICON CPACK_TESSELO_MSI_VERSION CPACK_TESSELO_MSI_MANUFACTURER
    CPACK_TESSELO_MSI_UPGRADE_CODE CPACK_TESSELO_MSIBUILD CPACK_TESSELO_APP_ID)
  if("${${name}}" STREQUAL "")
    message(FATAL_ERROR "MakeMsi.cmake needs ${name}")
  endif()
endforeach()

set(version ${CPACK_TESSELO_MSI_VERSION})
if(NOT version MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)(\\.[0-9]+)?$")
  message(FATAL_ERROR "not a Windows Installer version: ${version}")
endif()
# Windows Installer compares the first three fields only. Everything below the
# next three-field version is older or the same, and is replaced (wixl writes
# no IncludeMaximum, so the bound is given as an exclusive one).
math(EXPR next_build "${CMAKE_MATCH_3} + 1")
set(replaces_below "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_build}")
# One product code for each version, the same on every build of it.
string(UUID product_code NAMESPACE ${CPACK_TESSELO_MSI_UPGRADE_CODE} NAME "Tesselo ${version}" TYPE SHA1 UPPER)

# wixl takes its sources relative to the folder it runs in.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
if(NOT EXISTS ${stage}/Tesselo.exe)
  message(FATAL_ERROR "no Tesselo.exe staged in ${stage}")
endif()
file(RELATIVE_PATH icon ${stage} ${CPACK_TESSELO_ICON})
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(
  COMMAND ${CPACK_TESSELO_WIXL} --arch x64 --output ${msi}
    -D Version=${version} -D Manufacturer=${CPACK_TESSELO_MSI_MANUFACTURER}
    -D UpgradeCode=${CPACK_TESSELO_MSI_UPGRADE_CODE} -D ProductCode=${product_code}
    -D ReplacesBelow=${replaces_below} -D ExeSource=Tesselo.exe -D IconSource=${icon}
    ${CPACK_TESSELO_WXS}
  WORKING_DIRECTORY ${stage}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${msi})
  message(FATAL_ERROR "wixl failed (${rc}):\n${out}")
endif()

# The program gives itself an explicit application user-model id, so its
# shortcut must carry the same id (System.AppUserModel.ID, property 5 of
# {9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}): otherwise the taskbar treats the
# running program and its pinned shortcut as two applications. wixl knows no
# ShortcutProperty element, so the table goes into its output afterwards.
execute_process(
  COMMAND ${CPACK_TESSELO_MSIBUILD} ${msi}
    -q "CREATE TABLE `MsiShortcutProperty` (`MsiShortcutProperty` CHAR(72) NOT NULL, `Shortcut_` CHAR(72) NOT NULL, \
`PropertyKey` LONGCHAR NOT NULL, `PropVariantValue` LONGCHAR NOT NULL PRIMARY KEY `MsiShortcutProperty`)"
    -q "INSERT INTO `MsiShortcutProperty` (`MsiShortcutProperty`, `Shortcut_`, `PropertyKey`, `PropVariantValue`) \
VALUES ('StartMenuTesseloAppId', 'StartMenuTesselo', '{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5', \
'${CPACK_TESSELO_APP_ID}')"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "msibuild failed (${rc}):\n${out}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
