# Packages made by CPack from the install rules; `cpack -G DEB` in the build folder makes
# the Debian package (dpkg-shlibdeps, from dpkg-dev, computes its dependencies).
set(CPACK_PACKAGE_NAME tumkins)
set(CPACK_PACKAGE_VENDOR "the tumkins developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "steer Tumkins the egg eatin' snake through a walled garden")
# Wrapped as a Debian control file wants its long description.
set(CPACK_PACKAGE_DESCRIPTION "Tumkins, the egg eatin' snake, lives in a walled garden full of stakes.
Steer him to the eggs in a text terminal: every egg scores a point, makes
him faster and, for a while, longer. The ten best games of each of three
levels are kept with the players' names.")
set(CPACK_STRIP_FILES ON)

# Who answers for the package is the packager's to say; without one it is for local use.
set(TUMKINS_PACKAGE_MAINTAINER "" CACHE STRING
    "The Debian package's Maintainer field, as: name <address>")
if(TUMKINS_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUMKINS_PACKAGE_MAINTAINER}")
else()
  message(STATUS "No TUMKINS_PACKAGE_MAINTAINER: the Debian package is for local use")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the tumkins developers (local build)")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound and terminfo libraries are loaded when the game starts, so no link names them;
# without them the game plays silently, with plain ANSI sequences.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libtinfo6")

# The staging strips what a distribution's packages leave out of the binary.
set(CPACK_TUMKINS_STRIP "${CMAKE_STRIP}")
set(CPACK_TUMKINS_GAMES_DIR "${TUMKINS_GAMES_DIR}")
# The package's files bear the time of the release (the changelog's last entry, as
# Debian's own builds do), so that the same sources pack the same bytes.
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/CHANGELOG trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*  " "" release_time "${trailer}")
execute_process(COMMAND date -u -d "${release_time}" +%s OUTPUT_VARIABLE CPACK_TUMKINS_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_generator.cmake)

include(CPack)
