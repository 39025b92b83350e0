# The Debian package, made by CPack's DEB generator from the install rules:
# `bash scripts/package` builds the programs and the files below, then runs
# cpack, which writes build/setout_<version>_<arch>.deb. Nothing here is part
# of the default build: the generated files belong to the target
# setout_package_files, which only scripts/package builds.
include(GNUInstallDirs)

set(SETOUT_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(SETOUT_PACKAGE_OUT ${CMAKE_BINARY_DIR}/packaging)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
# SETOUT_UPSTREAM_VERSION and SETOUT_DEBIAN_REVISION come from version.cmake.
file(STRINGS ${SETOUT_PACKAGING_DIR}/changelog setout_changelog ENCODING UTF-8)
# The release date of the metainfo and the manual page: the entry's
# trailer, " -- NAME <ADDRESS>  Sun, 13 Dec 2026 18:00:00 +0000".
list(FILTER setout_changelog INCLUDE REGEX "^ -- ")
list(GET setout_changelog 0 setout_changelog_trailer)
string(REGEX MATCH ">  [A-Za-z]+, ([0-9]+) ([A-Za-z]+) ([0-9]+)" setout_date "${setout_changelog_trailer}")
set(setout_day ${CMAKE_MATCH_1})
set(setout_year ${CMAKE_MATCH_3})
set(setout_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND setout_months "${CMAKE_MATCH_2}" setout_month)
math(EXPR setout_month "${setout_month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" setout_month "${setout_month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" setout_day "${setout_day}")
set(SETOUT_RELEASE_DATE "${setout_year}-${setout_month}-${setout_day}")
string(REGEX MATCH "^ -- (.*>)" setout_maintainer "${setout_changelog_trailer}")
set(SETOUT_MAINTAINER "${CMAKE_MATCH_1}")

# The AppStream id (also the desktop entry's file name) and the project's
# web address, where the metainfo's screenshot is published. The project
# has no web site yet: a reserved example address stands in until it has,
# and packaging/screenshot-main-window.png is then put under it.
set(SETOUT_APP_ID cn.setout.Setout)
set(SETOUT_HOMEPAGE https://setout.example/)

execute_process(COMMAND dpkg --print-architecture
                OUTPUT_VARIABLE SETOUT_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE setout_dpkg_status)
if(NOT setout_dpkg_status EQUAL 0)
  set(SETOUT_DEB_ARCH unknown)
endif()
# What the package test unpacks (tests/package).
set(SETOUT_DEB_FILE
    ${CMAKE_BINARY_DIR}/setout_${SETOUT_UPSTREAM_VERSION}-${SETOUT_DEBIAN_REVISION}_${SETOUT_DEB_ARCH}.deb)

# The files made from templates.
configure_file(${SETOUT_PACKAGING_DIR}/metainfo.xml.in
               ${SETOUT_PACKAGE_OUT}/${SETOUT_APP_ID}.metainfo.xml @ONLY)
# The copyright file holds LICENSE's terms after its copyright line, as a
# machine-readable copyright file's licence paragraph: each line indented,
# an empty line written " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE setout_license)
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" setout_license "${setout_license}")
string(STRIP "${setout_license}" setout_license)
string(REPLACE "\n\n" "\n.\n" setout_license "${setout_license}")
string(REPLACE "\n" "\n " SETOUT_LICENSE_TEXT " ${setout_license}")
configure_file(${SETOUT_PACKAGING_DIR}/copyright.in ${SETOUT_PACKAGE_OUT}/copyright @ONLY)

# Generated at build time: the icon's PNG sizes, drawn by our own small Qt
# program, the manual pages (from each program's --help by help2man) and
# the changelog, gzipped without a time stamp as Debian wants.
set(SETOUT_ICON_SIZES 16 32 48 64 128 256)
add_executable(setout_render_icon EXCLUDE_FROM_ALL ${SETOUT_PACKAGING_DIR}/render_icon.cpp)
find_package(Qt6 REQUIRED COMPONENTS Gui Svg)
target_link_libraries(setout_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set(setout_generated)
foreach(size ${SETOUT_ICON_SIZES})
  set(png ${SETOUT_PACKAGE_OUT}/icons/${size}x${size}/setout.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SETOUT_PACKAGE_OUT}/icons/${size}x${size}
    COMMAND setout_render_icon ${SETOUT_PACKAGING_DIR}/setout.svg ${size} ${png}
    DEPENDS setout_render_icon ${SETOUT_PACKAGING_DIR}/setout.svg VERBATIM)
  list(APPEND setout_generated ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

find_program(SETOUT_HELP2MAN help2man)
add_custom_command(OUTPUT ${SETOUT_PACKAGE_OUT}/setout-cli.1.gz
  COMMAND ${SETOUT_HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr
          --version-string=${SETOUT_UPSTREAM_VERSION}
          "--name=road and tunnel setting-out calculations from a shell"
          --include=${SETOUT_PACKAGING_DIR}/setout-cli.h2m
          --output=${SETOUT_PACKAGE_OUT}/setout-cli.1 $<TARGET_FILE:setout-cli>
  COMMAND gzip -9nf ${SETOUT_PACKAGE_OUT}/setout-cli.1
  DEPENDS setout-cli ${SETOUT_PACKAGING_DIR}/setout-cli.h2m VERBATIM)
# setout answers --help and --version without a display.
add_custom_command(OUTPUT ${SETOUT_PACKAGE_OUT}/setout.1.gz
  COMMAND ${SETOUT_HELP2MAN} --locale=C.UTF-8 --no-info --no-discard-stderr
          "--name=road and tunnel setting-out calculator"
          --include=${SETOUT_PACKAGING_DIR}/setout.h2m
          --output=${SETOUT_PACKAGE_OUT}/setout.1 $<TARGET_FILE:setout>
  COMMAND gzip -9nf ${SETOUT_PACKAGE_OUT}/setout.1
  DEPENDS setout ${SETOUT_PACKAGING_DIR}/setout.h2m VERBATIM)
add_custom_command(OUTPUT ${SETOUT_PACKAGE_OUT}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${SETOUT_PACKAGING_DIR}/changelog ${SETOUT_PACKAGE_OUT}/changelog.Debian
  COMMAND gzip -9nf ${SETOUT_PACKAGE_OUT}/changelog.Debian
  DEPENDS ${SETOUT_PACKAGING_DIR}/changelog VERBATIM)
list(APPEND setout_generated ${SETOUT_PACKAGE_OUT}/setout-cli.1.gz
     ${SETOUT_PACKAGE_OUT}/setout.1.gz ${SETOUT_PACKAGE_OUT}/changelog.Debian.gz)
add_custom_target(setout_package_files DEPENDS ${setout_generated})

install(FILES ${SETOUT_PACKAGING_DIR}/setout.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${SETOUT_APP_ID}.desktop)
install(FILES ${SETOUT_PACKAGE_OUT}/${SETOUT_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SETOUT_PACKAGING_DIR}/setout.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${SETOUT_PACKAGE_OUT}/setout-cli.1.gz ${SETOUT_PACKAGE_OUT}/setout.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SETOUT_PACKAGE_OUT}/copyright ${SETOUT_PACKAGE_OUT}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/setout)
install(FILES ${SETOUT_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME setout)

# cpack installs without building everything first: scripts/package builds
# the programs and setout_package_files, and the tests are no part of it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME setout)
set(CPACK_PACKAGE_VERSION ${SETOUT_UPSTREAM_VERSION})
set(CPACK_PACKAGE_VENDOR "Setout developers")
set(CPACK_PACKAGE_CONTACT "${SETOUT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "road and tunnel setting-out calculator")
set(CPACK_PACKAGE_DESCRIPTION [=[
Setout computes what a site surveyor needs to stake out a road or a
tunnel: centre-line and side-stake coordinates at any station, the station
and offset of a measured point, design elevations, cross-sections with
slope stakes and tunnel over- and under-break. Alignments are typed as
tables of line elements and grade-change points, saved as GBK text; lists
go to spreadsheet workbooks and drawings to DXF. Every caption and message
is Chinese.

The package holds the windows (setout, in the desktop's menu as
道路放样计算) and the same calculations from a shell (setout-cli).]=])
set(CPACK_PACKAGE_HOMEPAGE_URL ${SETOUT_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SETOUT_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link, found by dpkg-shlibdeps; and what they
# load by name at run time: the Chinese font every caption is drawn with
# (without a CJK font each one is a row of boxes, so it is a dependency)
# and Qt's own Chinese texts for its buttons and file dialogs (without them
# those few texts are English: a recommendation, installed by default).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
