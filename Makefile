# make run    install missing Debian packages, build, start the program
# make test   install missing Debian packages, build, run every test
# make bench  build and run the benchmarks
# make package  the same set-up as make run, then the Debian package in $(BUILD)
# make test-windows  the engine and its unit tests built for Windows, run under Wine
# make package-windows  the Windows installer and zip in $(BUILD_WINDOWS), checked under Wine
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench build configure deps-run deps-test clean
.PHONY: package deps-package

run: deps-run build
	./$(BUILD)/app/varnolo

test: deps-test build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error --timeout 300 -j $(JOBS)

bench: deps-test build
	./$(BUILD)/bench/varnolo_bench
	./$(BUILD)/bench/varnolo_list_bench

package: deps-package build
	cd $(BUILD) && cpack -G DEB
	packaging/check_package.sh $(BUILD)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

deps-package:
	tools/install-deps.sh package

clean:
	rm -rf $(BUILD)

BUILD_WINDOWS ?= build-windows

.PHONY: test-windows deps-windows

# Wine's first start in a new prefix takes a while: it happens here, once,
# rather than inside a test's time limit.
test-windows: deps-windows
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	test -d $(BUILD_WINDOWS)/wineprefix || $(BUILD_WINDOWS)/wine-run wineboot --init
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	ctest --test-dir $(BUILD_WINDOWS) --output-on-failure --no-tests=error --timeout 300 -j $(JOBS)

deps-windows:
	tools/install-deps.sh windows

.PHONY: package-windows deps-package-windows

package-windows: deps-package-windows
	cmake -S . -B $(BUILD_WINDOWS) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
	cmake --build $(BUILD_WINDOWS) -j $(JOBS)
	cd $(BUILD_WINDOWS) && cpack
	packaging/check_windows_package.sh $(BUILD_WINDOWS)

deps-package-windows:
	tools/install-deps.sh package-windows
