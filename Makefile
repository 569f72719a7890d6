# make        build everything into build/
# make test   build and run every test
# make run    build, then show today's bulletin made from the example configuration
# make install   install under PREFIX (default /usr/local), staged under DESTDIR when given
# make package   build the Debian package yesteryear_*.deb in build/
# make windows   build the Windows programs into build-windows/ (mingw-w64)
# make test-windows   build them and run their tests under Wine
# make package-windows   the Windows zip build-windows/yesteryear-VERSION-win64.zip
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
CXX ?= g++
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

WINDOWS_BUILD ?= build-windows

.PHONY: all deps test test-sanitize run clean install package windows test-windows package-windows deps-windows

all: deps
	CXX=$(CXX) cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

deps:
	@scripts/ensure-deps.sh

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# clang++ with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DYY_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

run: all
	@mkdir -p $(BUILD)/demo
	@cd $(BUILD)/demo && ../yoregen ../../data/demo.cfg
	@echo; echo "---- $(BUILD)/demo/DEMO.ANS ----"
	@iconv -f CP437 -t UTF-8 $(BUILD)/demo/DEMO.ANS; printf '\033[0m\n'
	@echo "---- $(BUILD)/demo/DEMO.ASC ----"
	@iconv -f CP437 -t UTF-8 $(BUILD)/demo/DEMO.ASC

install: deps
	CXX=$(CXX) cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The package's dependencies come from dpkg-shlibdeps (Debian package dpkg-dev).
package: all
	@command -v dpkg-shlibdeps >/dev/null || { echo "make package needs dpkg-shlibdeps: apt-get install dpkg-dev" >&2; exit 1; }
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/yesteryear_*.deb

# The libFuzzer targets of fuzz/, built with clang++ into build-fuzz/ and
# each run for FUZZ_SECONDS on a copy of its seed corpus.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYY_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Windows: cross-compiled with mingw-w64, tested under Wine in a prefix of
# the build folder's own. The end-to-end tests compare with the programs of
# the native build, which is made first.
deps-windows:
	@scripts/ensure-deps.sh windows

windows: deps-windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYY_NATIVE_BUILD=$(abspath $(BUILD)) $(CMAKE_FLAGS) >/dev/null
	scripts/with-wine.sh $(WINDOWS_BUILD) cmake --build $(WINDOWS_BUILD) -j$(JOBS)

test-windows: all windows
	scripts/with-wine.sh $(WINDOWS_BUILD) ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j$(JOBS)

package-windows: windows
	cmake --build $(WINDOWS_BUILD) --target windows_package
	@ls $(WINDOWS_BUILD)/yesteryear-*-win64.zip

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
