# Run by cpack on the Debian package's staged files before it packs them, for Debian's
# conventions: man pages compressed, documents over 4 kB too, and the package's licence
# in /usr/share/doc/<name>/copyright.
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

file(GLOB_RECURSE documents "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/share/doc/tumkins/*")
foreach(document ${documents})
  get_filename_component(name ${document} NAME)
  file(SIZE ${document} size)
  if(name STREQUAL "LICENSE")
    get_filename_component(doc ${document} DIRECTORY)
    file(RENAME ${document} ${doc}/copyright)
  elseif(size GREATER 4096)
    compress(${document})
  endif()
endforeach()
