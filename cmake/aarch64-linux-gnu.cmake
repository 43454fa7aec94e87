# Cross-builds for arm64 with Debian's g++-aarch64-linux-gnu and runs what the build runs,
# the tests included, under qemu-user with the cross libc:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TUMKINS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${TUMKINS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TUMKINS_TRIPLET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TUMKINS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TUMKINS_QEMU qemu-aarch64)
if(TUMKINS_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TUMKINS_QEMU} -L /usr/${TUMKINS_TRIPLET})
endif()
