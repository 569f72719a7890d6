# make        build everything into build/
# make test   build and run every test
# make run    build, write today's bulletin from the example configuration into build/demo/ and show it
# make install   install under PREFIX (default /usr/local), staged under DESTDIR when given
# make package   build the Debian package yesteryear_*.deb in build/
# make bench     build, then run the benchmarks and print their tables
# make format   format the C and C++ sources by .clang-format
# make format-check   list the sources that differ from .clang-format, and fail if any
# make windows   build the Windows programs into build-windows/ (mingw-w64)
# make test-windows   build them and the native ones, and run their tests under Wine
# make package-windows   the Windows zip build-windows/yesteryear-VERSION-win64.zip
# make arm64      cross-build for 64-bit ARM boards (64-bit Raspberry Pi OS,
#                 Debian arm64) into build-arm64/
# make test-arm64     run every test on the arm64 programs under qemu
# make package-arm64  build build-arm64/yesteryear_*_arm64.deb
# make armhf, make test-armhf, make package-armhf: the same for 32-bit
#                 Raspberry Pi OS (Debian armhf) in build-armhf/
# Each target first installs (as root) or names the Debian packages it needs.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CXX ?= g++
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

WINDOWS_BUILD ?= build-windows

.PHONY: all test test-sanitize run clean install package bench format format-check windows test-windows package-windows

# The release build in $(BUILD).
define build_release
	CXX=$(CXX) cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
endef

all:
	@scripts/ensure-deps.sh build
	$(build_release)

test:
	@scripts/ensure-deps.sh test
	$(build_release)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

format:
	@scripts/ensure-deps.sh format
	scripts/format.sh fix

format-check:
	@scripts/ensure-deps.sh format
	scripts/format.sh check

# clang++ with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@scripts/ensure-deps.sh sanitize
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DYY_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

# The day's screens are written into $(BUILD)/demo/, then shown by the
# generator's preview, which reads the same configuration and writes nothing.
# A shell without a UTF-8 locale (root's on a minimal system) gets C.UTF-8
# for the preview, so that the screens' CP437 shows as characters.
# The run's standard output is not the terminal, so that it does not clear
# it and the build's output stays; the example configuration has no
# clear-screen code, so the preview clears nothing either.
DEMO_FILES = $(BUILD)/demo/DEMO.ANS and $(BUILD)/demo/DEMO.ASC
run: all
	@mkdir -p $(BUILD)/demo
	@cd $(BUILD)/demo && out=$$(../yoregen ../../data/demo.cfg </dev/null); status=$$?; \
	  printf '%s\n' "$$out"; exit $$status
	@echo "Written: $(DEMO_FILES); their preview follows."
	@cd $(BUILD)/demo && if [ "$$(locale charmap 2>/dev/null)" != UTF-8 ]; then export LC_ALL=C.UTF-8; fi; \
	  ../yoregen --preview ../../data/demo.cfg

# Display files for the placement benchmark are made in a folder under TMPDIR.
BENCH_RUNS ?= 5
bench:
	@scripts/ensure-deps.sh bench
	$(build_release)
	@echo "---- yoregen placing its screens (median of $(BENCH_RUNS) runs) ----"
	bench/placement_bench.sh $(BUILD) $(BENCH_RUNS)
	@echo "---- yoreset: bytes sent to the terminal ----"
	$(BUILD)/bench/editor_paint_bytes
	@echo "---- yoredb build on the worst sources ----"
	bench/bad_source_bench.sh $(BUILD)

# Checks first that the user may write where it installs. Run by root in
# another user's checkout, it gives the files it made in $(BUILD) to the
# checkout's owner afterwards, so that the next make as that user works.
install:
	@scripts/check-install-target.sh "$(DESTDIR)" "$(PREFIX)"
	@scripts/ensure-deps.sh build
	CXX=$(CXX) cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	umask 022 && DESTDIR=$(DESTDIR) cmake --install $(BUILD)
	@if [ "$$(id -u)" = 0 ] && [ "$$(stat -c %u .)" != 0 ]; then chown -hR --from=0 "$$(stat -c %u:%g .)" $(BUILD); fi

# lintian's verdict on the package: any warning or error fails the target.
LINTIAN = lintian --fail-on error,warning

# The package's dependencies come from dpkg-shlibdeps. Its folders and files
# have the install rules' modes (folders 0755, files 0644, programs 0755)
# whatever the caller's umask: the system masks the modes of the folders
# that CMake makes with the umask, so CPack runs under 022.
package:
	@scripts/ensure-deps.sh package
	$(build_release)
	rm -f $(BUILD)/yesteryear_*.deb
	cd $(BUILD) && umask 022 && cpack -G DEB
	$(LINTIAN) $(BUILD)/yesteryear_*.deb

# The libFuzzer targets of fuzz/, built with clang++ into build-fuzz/ and
# each run for FUZZ_SECONDS on a copy of its seed corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz:
	@scripts/ensure-deps.sh fuzz
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYY_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows: cross-compiled with mingw-w64, tested under Wine in a prefix of
# the build folder's own, with a Wine server that runs only while the build
# or the tests do. The end-to-end tests compare with the native programs.
define build_windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYY_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_FLAGS) >/dev/null
	scripts/with-wine.sh $(WINDOWS_BUILD) cmake --build $(WINDOWS_BUILD) -j$(JOBS)
endef

windows:
	@scripts/ensure-deps.sh windows
	$(build_windows)

test-windows:
	@scripts/ensure-deps.sh build windows
	$(build_release)
	$(build_windows)
	scripts/with-wine.sh $(WINDOWS_BUILD) ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j$(JOBS)

# The zip, then its own checks (tests/windows_package_test.sh), which fail
# the target as lintian's warnings fail a Debian package's.
package-windows:
	@scripts/ensure-deps.sh windows
	$(build_windows)
	cmake --build $(WINDOWS_BUILD) --target windows_package
	scripts/with-wine.sh $(WINDOWS_BUILD) ctest --test-dir $(WINDOWS_BUILD) --output-on-failure \
	  -R '^windows_package_unpacks_and_runs$$'
	@ls $(WINDOWS_BUILD)/yesteryear-*-win64.zip

# Cross-builds with Debian's cross compilers and multiarch libraries into
# build-ARCH/; the programs (the database's compiler too) and the tests run
# under qemu's user-mode emulator. A cross-built tree's tests compare its
# database and screens with those of the native build in $(BUILD), which is
# made first.
CROSS_ARCHES = arm64 armhf
TOOLCHAIN_arm64 = cmake/aarch64-linux-gnu.cmake
TOOLCHAIN_armhf = cmake/arm-linux-gnueabihf.cmake
.PHONY: $(CROSS_ARCHES) $(addprefix test-,$(CROSS_ARCHES)) $(addprefix package-,$(CROSS_ARCHES))

# The cross-build for the architecture $(1).
define build_cross
	cmake -S . -B build-$(1) -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN_$(1)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DYY_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_FLAGS) >/dev/null
	cmake --build build-$(1) -j$(JOBS)
endef

$(CROSS_ARCHES): %:
	@scripts/ensure-deps.sh build $@
	$(call build_cross,$@)

$(addprefix test-,$(CROSS_ARCHES)): test-%:
	@scripts/ensure-deps.sh test $*
	$(build_release)
	$(call build_cross,$*)
	ctest --test-dir build-$* --output-on-failure -j$(JOBS)

$(addprefix package-,$(CROSS_ARCHES)): package-%:
	@scripts/ensure-deps.sh package $*
	$(call build_cross,$*)
	rm -f build-$*/yesteryear_*.deb
	cd build-$* && umask 022 && cpack -G DEB
	$(LINTIAN) build-$*/yesteryear_*_$*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(addprefix build-,$(CROSS_ARCHES)) $(WINDOWS_BUILD)
