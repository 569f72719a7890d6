# Toolchain file for 32-bit ARM with hardware floating point (Debian armhf,
# 32-bit Raspberry Pi OS on a Raspberry Pi 2 or later):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake, as make armhf does.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(YY_CROSS_TRIPLET arm-linux-gnueabihf)
set(YY_CROSS_QEMU qemu-arm)
set(YY_CROSS_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
