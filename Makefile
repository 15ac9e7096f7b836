# Two commands for a newcomer: `make run` plays the game, `make test` runs every test (the web
# tests among them, on the site that `make web` builds).
# Each installs the Debian packages it needs first.
JOBS ?= $(shell nproc)
# The build scripts (scripts/build-windows-deps.sh, scripts/build-web-deps.sh) and the tests that
# build a release again take as many jobs.
export JOBS
CMAKE_FLAGS ?=
# Every test has a time limit of its own; one that was given none stops after this many seconds.
CTEST = ctest --output-on-failure --timeout 600

.PHONY: run test windows windows-test web web-run web-bench bench fuzz artwork package screenshots format clean

run:
	scripts/install-deps.sh build
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build/release -j $(JOBS) --target tilora
	build/release/game/tilora

test:
	scripts/install-deps.sh build test web-test
	$(MAKE) web
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build/test -j $(JOBS)
	$(CTEST) --test-dir build/test -j $(JOBS)
	$(MAKE) windows-test

# The Windows build, cross-compiled with mingw-w64 into build/windows, on libpng and GoogleTest
# built for the target once per build folder: tilora.exe, its zip, its setup program (NSIS) and
# the Windows tests.
WINDOWS_BUILD = build/windows
windows:
	scripts/install-deps.sh windows
	scripts/build-windows-deps.sh $(WINDOWS_BUILD)
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DTILORA_WINDOWS_PREFIX=$(CURDIR)/$(WINDOWS_BUILD)/target-libraries \
	  -DCMAKE_BUILD_TYPE=Release -DTILORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The Windows tests under wine: the cross-built unit tests in a wine prefix of the build folder's
# own, the window test and the end-to-end scenarios in copies of a prefix for its X11 driver.
windows-test: windows
	scripts/install-deps.sh windows-test
	$(CTEST) --test-dir $(WINDOWS_BUILD) -j $(JOBS)

# The web page, built with Debian's emscripten into build/web/site: a static folder for any web
# host, on zlib and libpng built from Debian's source packages once per build folder; beside it
# build/web/wasm-tests, the WebAssembly test programs that the web tests run under node. emcc
# runs on the machine's Node.js, which finds Debian's acorn only through NODE_PATH.
WEB_BUILD = build/web
export NODE_PATH = /usr/share/nodejs
web:
	scripts/install-deps.sh web
	scripts/build-web-deps.sh $(WEB_BUILD)
	cmake -S . -B $(WEB_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten-web.cmake \
	  -DTILORA_WEB_PREFIX=$(CURDIR)/$(WEB_BUILD)/target-libraries -DTILORA_ARTWORK_WORKERS=0 \
	  -DTILORA_TESTS=ON -DCMAKE_BUILD_TYPE=Release -DTILORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on 127.0.0.1 (WEB_PORT, 8000 unless told) until interrupted.
WEB_PORT ?= 8000
web-run: web
	@echo "Tilora is served at http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The web page's figures beside the peer page (SGT Puzzles' Fifteen, built from Debian's source by
# bench/build-peer-page.sh) and a bare emscripten page (bench/web-bench.py), in Chromium.
web-bench:
	scripts/install-deps.sh web-test
	$(MAKE) web CMAKE_FLAGS="-DTILORA_BENCH=ON $(CMAKE_FLAGS)"
	bench/build-peer-page.sh $(WEB_BUILD)
	/usr/bin/python3 bench/web-bench.py $(WEB_BUILD)/site $(WEB_BUILD)/bench-site $(WEB_BUILD)/peer-site

bench:
	scripts/install-deps.sh build bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTILORA_BENCH=ON $(CMAKE_FLAGS)
	cmake --build build/bench -j $(JOBS)
	scripts/run-benchmarks.sh build/bench
	$(MAKE) web-bench

fuzz:
	scripts/install-deps.sh build fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILORA_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build build/fuzz -j $(JOBS)
	scripts/run-fuzzers.sh build/fuzz $(or $(FUZZ_SECONDS),60)

artwork:
	scripts/install-deps.sh build artwork
	cmake -S tools/artwork -B build/artwork -DCMAKE_BUILD_TYPE=Release
	cmake --build build/artwork -j $(JOBS)
	build/artwork/tilora-artwork artwork/images platform/linux/icons docs/artwork.png

# The Debian package, in build/package/: only what the package holds, built in parallel with
# Debian's build flags (hardening included; build type None leaves the optimisation to them),
# then packed by CPack, which would otherwise build everything again one file at a time. CPack
# gives the members of the .deb the modes of the files it wrote there, which the umask decides:
# it runs under 0022, so that the package repeats whatever the umask of the one who builds it.
BUILD_FLAG = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	scripts/install-deps.sh build package
	cmake -S . -B build/package -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DTILORA_TESTS=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
	  -DCMAKE_C_FLAGS="$$($(BUILD_FLAG) CPPFLAGS) $$($(BUILD_FLAG) CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$($(BUILD_FLAG) CPPFLAGS) $$($(BUILD_FLAG) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILD_FLAG) LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build build/package -j $(JOBS) --target tilora tilora_linux_files
	cd build/package && umask 0022 && cpack

# The README's screenshots, from the game's own F2 files.
screenshots:
	scripts/install-deps.sh build test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTILORA_WERROR=ON $(CMAKE_FLAGS)
	cmake --build build/test -j $(JOBS) --target tilora tilora_reference_pictures tilora_board_solver
	tools/readme-screenshots.sh build/test docs/screenshots

format:
	find game artwork common persist platform tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
