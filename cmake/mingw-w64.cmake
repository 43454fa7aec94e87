# Cross-builds the Windows console program with Debian's MinGW-w64 (the posix thread model,
# for std::thread) and runs what the build runs, the tests included, under Wine where it
# is installed:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TUMKINS_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TUMKINS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TUMKINS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TUMKINS_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TUMKINS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs the tests; building the game needs none.
find_program(TUMKINS_WINE NAMES wine wine64)
if(TUMKINS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TUMKINS_WINE})
endif()
