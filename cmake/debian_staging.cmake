# Run by cpack on the Debian package's staged files before it packs them, for Debian's
# conventions: man pages compressed, the changelog and documents over 4 kB too, the
# package's licence in /usr/share/doc/<name>/copyright, and the binary without the
# sections that only say how it was built.
function(compress file)
  # -n leaves the name and time out of the header, so the same sources pack the same bytes.
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/man/man6/*.6")
foreach(page ${pages})
  compress(${page})
endforeach()

# The changelog's entries are signed by whoever answers for the package: its Maintainer.
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/tumkins/changelog")
foreach(log ${changelogs})
  file(READ ${log} text)
  string(REGEX REPLACE "\n -- [^\n]*  ([A-Z][a-z][a-z], [^\n]*)"
         "\n -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  \\1" text "${text}")
  file(WRITE ${log} "${text}")
endforeach()

file(GLOB_RECURSE documents "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/tumkins/*")
foreach(document ${documents})
  get_filename_component(name ${document} NAME)
  file(SIZE ${document} size)
  if(name STREQUAL "LICENSE")
    get_filename_component(doc ${document} DIRECTORY)
    file(RENAME ${document} ${doc}/copyright)
  elseif(size GREATER 4096 OR name STREQUAL "changelog")
    compress(${document})
  endif()
endforeach()

file(GLOB_RECURSE binaries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_TUMKINS_GAMES_DIR}/tumkins")
foreach(binary ${binaries})
  execute_process(COMMAND ${CPACK_TUMKINS_STRIP} --remove-section=.comment --remove-section=.note ${binary}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip ${binary} failed")
  endif()
endforeach()

# The packager's umask stays out of the package: directories 0755, files 0644, the binary
# 0755, whatever modes the install and the steps above made them with.
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(runnable ${readable} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY} FILE_PERMISSIONS ${readable}
     DIRECTORY_PERMISSIONS ${runnable})
foreach(binary ${binaries})
  file(CHMOD ${binary} PERMISSIONS ${runnable})
endforeach()
