# Toolchain file for 64-bit ARM (Debian arm64, 64-bit Raspberry Pi OS):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake, as make arm64 does.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(YY_CROSS_TRIPLET aarch64-linux-gnu)
set(YY_CROSS_QEMU qemu-aarch64)
set(YY_CROSS_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
