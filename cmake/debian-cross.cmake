# Cross-building on Debian for another architecture: Debian's cross compiler
# for YY_CROSS_TRIPLET, the target's libraries installed through multiarch
# (libncurses-dev:ARCH and the like, under /usr/lib/<triplet>), and qemu's
# user-mode emulator YY_CROSS_QEMU running the built programs, so that the
# database is compiled and every test runs here. Included by the toolchain
# files beside it, which set YY_CROSS_TRIPLET, YY_CROSS_QEMU,
# YY_CROSS_DEBIAN_ARCH (the Debian architecture, which names the package's
# and the set-up script's) and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${YY_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${YY_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${YY_CROSS_TRIPLET})

# Multiarch puts the target's libraries and CMake package files under
# /usr/lib/<triplet> of this very system, which CMake searches by
# CMAKE_LIBRARY_ARCHITECTURE; the programs found (gzip, bash) are this
# machine's own.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config reads the target's .pc files only, not this machine's.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${YY_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
unset(ENV{PKG_CONFIG_PATH})

# The system root the cross C library (libc6-ARCH-cross) is installed in:
# the emulator loads the target's dynamic linker and C library from it, and
# looks there first for every absolute path a program opens.
set(YY_CROSS_SYSROOT /usr/${YY_CROSS_TRIPLET})
file(GLOB yy_cross_loader "${YY_CROSS_SYSROOT}/lib/ld-linux-*.so.*")
find_program(YY_CROSS_QEMU_PATH ${YY_CROSS_QEMU})
if(NOT yy_cross_loader OR NOT YY_CROSS_QEMU_PATH)
  message(FATAL_ERROR "Cross-building for ${YY_CROSS_TRIPLET} needs its cross toolchain and ${YY_CROSS_QEMU}: "
                      "run scripts/ensure-deps.sh ${YY_CROSS_DEBIAN_ARCH}")
endif()
# The dynamic linker is the system root's; the C and C++ libraries have to
# be its own build's too, found ahead of the multiarch C library that the
# :ARCH development packages bring along (a linker and a C library of two
# builds hang the child of a fork).
set(CMAKE_CROSSCOMPILING_EMULATOR ${YY_CROSS_QEMU_PATH} -L ${YY_CROSS_SYSROOT}
    -E LD_LIBRARY_PATH=${YY_CROSS_SYSROOT}/lib)
