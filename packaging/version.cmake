# The program's version is the newest entry of the changelog shipped in
# the Debian package: "setout (0.1.0-1) unstable; ..." is upstream version
# 0.1.0, Debian revision 1. `setout --version`, the manual pages and the
# package all say it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog setout_changelog ENCODING UTF-8)
list(GET setout_changelog 0 setout_changelog_head)
if(NOT setout_changelog_head MATCHES "^setout \\(([0-9][0-9A-Za-z.+~]*)-([0-9A-Za-z.+~]+)\\)")
  message(FATAL_ERROR "packaging/changelog: the first line must be \"setout (VERSION-REVISION) ...\"")
endif()
set(SETOUT_UPSTREAM_VERSION ${CMAKE_MATCH_1})
set(SETOUT_DEBIAN_REVISION ${CMAKE_MATCH_2})
