# The two commands of the README: `make run` runs the main job, `make test` runs the tests.
# Both install what is missing first.
JOBS ?= $(shell nproc)
PRESET_TEST ?= asan
# The builds say what they compile and what went wrong, not where make went.
MAKEFLAGS += --no-print-directory
SHELL := bash
QUIETLY := { grep -v --line-buffered -E '^\[ *[0-9]+%\] Built target' || true; }

.PHONY: deps run test test-dev web package soak bench fuzz clean

deps:
	@scripts/install-deps

# In a window where there is a display; otherwise the headless demo, whose screenshots and
# printed output go to out/demo.
run: deps
	@cmake --preset release >/dev/null
	@set -o pipefail; cmake --build build/release -j$(JOBS) --target zol | $(QUIETLY)
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then build/release/frontends/zol/zol; \
	 else scripts/run-demo build/release/frontends/zol/zol out/demo; fi

test: deps
	@cmake --preset $(PRESET_TEST) >/dev/null
	@cmake --build build/$(PRESET_TEST) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 ctest --preset $(PRESET_TEST) -j$(JOBS)

test-dev:
	@$(MAKE) test PRESET_TEST=dev

# The desktop in a web page (emscripten): index.html, page.js, page.css and zol.js (the wasm
# inside) in out/web, to open from the folder or to put on any web server.
web: deps
	@JOBS=$(JOBS) scripts/build-web build/web
	@rm -rf out/web && mkdir -p out/web && cp build/web/page/* out/web/
	@echo "make web: out/web/index.html"

# A Debian package of the release build: build/release/zol_VERSION_ARCH.deb.
package: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j$(JOBS) --target zol zol_docs_files zol_package_doc
	@cd build/release && cpack -G DEB >/dev/null && echo "make package: $$(ls $$(pwd)/zol_*.deb)"

# Busy virtual days on several seeds under the sanitizers (`make test` runs one short day).
soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j$(JOBS) --target soak_long_tests
	@ASAN_OPTIONS=detect_leaks=1 build/asan/tests/soak/soak_long_tests

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j$(JOBS)
	@scripts/bench-report build/release docs/performance.md

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build build/fuzz -j$(JOBS)
	@scripts/run-fuzzers build/fuzz

clean:
	rm -rf build
