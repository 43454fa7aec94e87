# What this system offers beyond POSIX, found by trying it, never guessed from the system's
# name: each feature has a fallback in the code that keeps the behaviour, for systems
# without it (macOS and the BSDs lack some of these). TUMKINS_PORTABLE takes every fallback
# even where the feature is there, so that a Linux build tests what those systems run.
# The results go into system_features.h in the build folder, as TUMKINS_HAVE_<feature>
# set to 0 or 1.
include(CheckCXXSymbolExists)
include(CheckIncludeFileCXX)

option(TUMKINS_PORTABLE "Take the fallbacks of macOS and the BSDs for every feature that \
is not plain POSIX, to test them here" OFF)

set(TUMKINS_FEATURE_DEFINES "")

# tumkins_feature(<name> <symbol> <headers>...): TUMKINS_HAVE_<name> is 1 when <symbol>
# (a function, macro or constant) is declared by the headers and links.
function(tumkins_feature name symbol)
  if(TUMKINS_PORTABLE)
    set(found 0)
  else()
    check_cxx_symbol_exists(${symbol} "${ARGN}" TUMKINS_CHECK_${name})
    set(found 0)
    if(TUMKINS_CHECK_${name})
      set(found 1)
    endif()
  endif()
  set(TUMKINS_FEATURE_DEFINES "${TUMKINS_FEATURE_DEFINES}#define TUMKINS_HAVE_${name} ${found}\n"
      PARENT_SCOPE)
endfunction()

if(NOT WIN32 AND NOT EMSCRIPTEN)
  # The score file: space reserved before a rewrite in place; locks that belong to the
  # open file, not to the process.
  tumkins_feature(POSIX_FALLOCATE posix_fallocate fcntl.h)
  tumkins_feature(F_OFD_SETLK F_OFD_SETLK fcntl.h)
  # The terminal's waits to the nanosecond.
  tumkins_feature(PPOLL ppoll poll.h)
  # The tone player process: ended by the system with the game, handed no descriptor of
  # the game's, its socket made close-on-exec at once, sent to without SIGPIPE, waited for
  # with a time limit.
  tumkins_feature(PR_SET_PDEATHSIG PR_SET_PDEATHSIG sys/prctl.h)
  tumkins_feature(CLOSE_RANGE close_range unistd.h)
  tumkins_feature(SOCK_CLOEXEC SOCK_CLOEXEC sys/socket.h)
  tumkins_feature(MSG_NOSIGNAL MSG_NOSIGNAL sys/socket.h)
  tumkins_feature(SIGTIMEDWAIT sigtimedwait signal.h)
  # The tests: a file mounted over another in a mount namespace of the test's own.
  tumkins_feature(MOUNT_NAMESPACES CLONE_NEWNS sched.h)
  tumkins_feature(MS_BIND MS_BIND sys/mount.h)

  # The pseudo-terminals of the end-to-end tests and the benchmarks: openpty() and
  # login_tty() come from <pty.h> and <utmp.h> (Linux), <libutil.h> (FreeBSD) or <util.h>
  # (macOS, NetBSD, OpenBSD), in the C library or in libutil.
  set(pty_headers sys/types.h termios.h)
  foreach(header pty.h utmp.h libutil.h util.h)
    string(MAKE_C_IDENTIFIER ${header} id)
    string(TOUPPER ${id} id)
    check_include_file_cxx(${header} TUMKINS_CHECK_${id})
    if(TUMKINS_CHECK_${id})
      list(APPEND pty_headers ${header})
      set(TUMKINS_FEATURE_DEFINES "${TUMKINS_FEATURE_DEFINES}#define TUMKINS_HAVE_${id} 1\n")
    else()
      set(TUMKINS_FEATURE_DEFINES "${TUMKINS_FEATURE_DEFINES}#define TUMKINS_HAVE_${id} 0\n")
    endif()
  endforeach()
  set(TUMKINS_PTY_LIBRARIES "")
  check_cxx_symbol_exists(openpty "${pty_headers}" TUMKINS_CHECK_OPENPTY)
  if(NOT TUMKINS_CHECK_OPENPTY)
    set(CMAKE_REQUIRED_LIBRARIES util)
    check_cxx_symbol_exists(openpty "${pty_headers}" TUMKINS_CHECK_OPENPTY_IN_UTIL)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(TUMKINS_CHECK_OPENPTY_IN_UTIL)
      set(TUMKINS_PTY_LIBRARIES util)
    endif()
  endif()
endif()

set(portable 0)
if(TUMKINS_PORTABLE)
  set(portable 1)
  message(STATUS "TUMKINS_PORTABLE: every system feature beyond POSIX takes its fallback")
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/system_features.h
     CONTENT "// Made by cmake/system_checks.cmake: what this system offers beyond POSIX.\n\
#pragma once\n\n#define TUMKINS_PORTABLE_BUILD ${portable}\n${TUMKINS_FEATURE_DEFINES}")
