# Run by cpack on the Debian packages it has made. A package is an ar archive whose members
# (debian-binary, control.tar.gz, data.tar.gz) carry the modes their files had in the build
# folder, which follow the packager's umask: each member's mode is set to 0644, as
# dpkg-deb writes them, so that the same sources pack the same bytes under any umask.
# An ar member's header is 60 bytes: its mode is 8 bytes of octal text at 40, its size 10
# bytes of decimal text at 48, and its data follows, padded to an even length.
set(mode_text ${CPACK_TOPLEVEL_DIRECTORY}/ar_member_mode)
file(WRITE ${mode_text} "100644  ")
foreach(package ${CPACK_PACKAGE_FILES})
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE ${package} end)
  set(at 8)  # past the archive's "!<arch>\n"
  while(at LESS end)
    file(READ ${package} header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 size)
    string(STRIP "${size}" size)
    if(NOT size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE ${mode_text} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "setting the mode of a member of ${package} failed")
    endif()
    math(EXPR at "${at} + 60 + ${size} + ${size} % 2")
  endwhile()
endforeach()
file(REMOVE ${mode_text})
