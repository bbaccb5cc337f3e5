# make run    install missing Debian packages, build, start the program
# make test   install missing Debian packages, build, run every test
# make bench  build and run the benchmarks
# make package  the same set-up as make run, then the Debian package in $(BUILD)
# make test-sanitize  the tests under AddressSanitizer and UndefinedBehaviorSanitizer
# make fuzz   a short fuzzing run of the whole report run, from the seeds in fuzz/corpus
# make windows  Qt for Windows (once), then varnolo.exe and varnolo-report.exe
# make test-windows  the Windows build's tests, run under Wine
# make package-windows  the Windows installer and zip in $(BUILD_WINDOWS), checked under Wine
# make web    Emscripten and Chromium (once), then the one-file web page
#             $(BUILD_WEB)/web/varnolo.html
# make test-web  the page's files in memory, and the page driven in headless Chromium,
#             its reports against varnolo-report's
# make bench-web  the page's engine against the native one, and the page's report of
#             the real level set and of 1,000,000 levels against varnolo-report's time
# make test-fresh  make test and make run on a fresh minimal Debian 12 root,
#             as root and as an ordinary user with sudo (minutes; not in CI)
# make ci     what continuous integration (.ci/run) runs: test, package,
#             test-sanitize, test-windows, package-windows, fuzz and test-web
#             in turn, with warnings as errors
#
# Each builds with a preset of CMakePresets.json: default, sanitize, fuzz,
# windows or web; BUILD, BUILD_WINDOWS and BUILD_WEB are the folders of the
# default, windows and web presets. CMAKE_ARGS go to every configure step
# (make ci adds -DCMAKE_COMPILE_WARNING_AS_ERROR=ON to them).
BUILD := build
BUILD_WINDOWS := build-windows
BUILD_WEB := build-web
JOBS ?= $(shell nproc)

.PHONY: run test bench build configure deps-run deps-test clean
.PHONY: package deps-package test-sanitize fuzz ci

run: deps-run build
	./$(BUILD)/app/varnolo

test: deps-test build
	ctest --preset default -j $(JOBS)

bench: deps-test build
	./$(BUILD)/bench/varnolo_bench
	./$(BUILD)/bench/varnolo_process_bench
	./$(BUILD)/bench/varnolo_list_bench

package: deps-package build
	cd $(BUILD) && cpack -G DEB
	packaging/check_package.sh $(BUILD)

build: configure
	cmake --build --preset default -j $(JOBS)

configure:
	cmake --preset default $(CMAKE_ARGS)

test-sanitize: deps-test
	cmake --preset sanitize $(CMAKE_ARGS)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

fuzz: deps-test
	cmake --preset fuzz $(CMAKE_ARGS)
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/engine_fuzz -max_total_time=30 -timeout=10 build-fuzz/corpus fuzz/corpus

deps-run:
	tools/install-deps.sh run

deps-test:
	tools/install-deps.sh test

deps-package:
	tools/install-deps.sh package

# Every build folder of the presets.
clean:
	rm -rf $(BUILD) build-sanitize build-fuzz $(BUILD_WINDOWS) $(BUILD_WEB)

# The root is made once into ~/.cache/varnolo and kept.
.PHONY: test-fresh
test-fresh:
	tools/test-fresh.sh $(HOME)/.cache/varnolo

# The Qt release for Windows, the host's own, is named in cmake/qt-version.
QT_VERSION := $(shell cat cmake/qt-version)
QT_WINDOWS ?= $(HOME)/.cache/varnolo/qt-$(QT_VERSION)-mingw-w64
QT_JOBS ?= $(JOBS)

.PHONY: windows test-windows deps-windows e2e-host

# Qt for Windows is built once, into $(QT_WINDOWS), by
# cmake/build-qt-win32.sh. A build folder made before with the engine's
# toolchain alone is configured anew with Qt's.
# Wine's first start in a new prefix takes a while: it happens here, once,
# rather than inside a test's time limit; the build runs icon_files in it.
# Wine shows every name that starts with a dot as hidden, which Windows does
# not: its option ShowDotFiles, on in this prefix alone, shows a file's own
# marks, which the tests check.
windows: deps-windows
	VARNOLO_QT_PREFIX=$(QT_WINDOWS) QT_JOBS=$(QT_JOBS) cmake/build-qt-win32.sh
	if [ -f $(BUILD_WINDOWS)/CMakeCache.txt ] && ! grep -q 'qt.toolchain.cmake' $(BUILD_WINDOWS)/CMakeCache.txt; \
	  then rm -rf $(BUILD_WINDOWS)/CMakeCache.txt $(BUILD_WINDOWS)/CMakeFiles; fi
	cmake --preset windows -DCMAKE_TOOLCHAIN_FILE=$(QT_WINDOWS)/lib/cmake/Qt6/qt.toolchain.cmake $(CMAKE_ARGS)
	test -d $(BUILD_WINDOWS)/wineprefix || $(BUILD_WINDOWS)/wine-run wineboot --init
	grep -qs '"ShowDotFiles"="Y"' $(BUILD_WINDOWS)/wineprefix/user.reg || \
	  $(BUILD_WINDOWS)/wine-run reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null
	cmake --build --preset windows -j $(JOBS)

# The end-to-end test of the Windows program is driven from this machine's
# own e2e_tests.
e2e-host: deps-test configure
	cmake --build --preset default --target e2e_tests -j $(JOBS)

test-windows: e2e-host windows
	ctest --preset windows -j $(JOBS)

deps-windows:
	tools/install-deps.sh windows

.PHONY: package-windows deps-package-windows

package-windows: windows deps-package-windows
	cd $(BUILD_WINDOWS) && cpack
	packaging/check_win32_package.sh $(BUILD_WINDOWS)

deps-package-windows:
	tools/install-deps.sh package-windows

.PHONY: web test-web bench-web deps-web

# Emscripten's optimiser needs Debian's Node.js modules, which a Node.js
# that is not Debian's own does not look in: the web preset sets NODE_PATH.
web: deps-web
	cmake --preset web $(CMAKE_ARGS)
	cmake --build --preset web -j $(JOBS)

# The engine's files in memory are tested under Node.js; the page's
# reports are checked against varnolo-report's, built here.
test-web: web deps-run build
	ctest --preset web
	cd web && VARNOLO_REPORT=$(CURDIR)/$(BUILD)/app/varnolo-report \
	  VARNOLO_PAGE=$(CURDIR)/$(BUILD_WEB)/web/varnolo.html node --test test/*.test.js

bench-web: web deps-run build
	cd web && VARNOLO_REPORT=$(CURDIR)/$(BUILD)/app/varnolo-report \
	  VARNOLO_PAGE=$(CURDIR)/$(BUILD_WEB)/web/varnolo.html node bench/report_bench.js

deps-web:
	tools/install-deps.sh web

CI_TARGETS := test package test-sanitize test-windows package-windows fuzz test-web

# One after another, each a make of its own with the same arguments.
ci:
	@set -e; for target in $(CI_TARGETS); do \
	  echo "== make $$target"; \
	  $(MAKE) $$target CMAKE_ARGS="$(strip $(CMAKE_ARGS) -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)"; \
	done
