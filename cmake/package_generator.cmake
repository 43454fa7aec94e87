# Read by cpack for each generator it runs. A Debian package follows Debian's conventions
# beyond the plain install: see debian_staging.cmake.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_staging.cmake)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_archive.cmake)
  if(CPACK_TUMKINS_RELEASE_EPOCH AND NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TUMKINS_RELEASE_EPOCH})
  endif()
endif()
