# Cross-builds for i386 with Debian's g++-i686-linux-gnu, whose default is -march=i686 with
# x87 floating point (Debian i386's baseline), and runs what the build runs, the tests
# included, through the cross libc's own loader, which this kernel runs:
#   cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TUMKINS_TRIPLET i686-linux-gnu)
set(CMAKE_C_COMPILER ${TUMKINS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TUMKINS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TUMKINS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR /usr/${TUMKINS_TRIPLET}/lib/ld-linux.so.2 --library-path
                                  /usr/${TUMKINS_TRIPLET}/lib)
