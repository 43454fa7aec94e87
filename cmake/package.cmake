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

set(TUMKINS_PACKAGE_MAINTAINER "the tumkins developers" CACHE STRING
    "The Debian package's Maintainer field, as: name <address>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TUMKINS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound and terminfo libraries are loaded when the game starts, so no link names them;
# without them the game plays silently, with plain ANSI sequences.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2, libtinfo6")

set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_generator.cmake)

include(CPack)
