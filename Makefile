# The two commands a newcomer needs: `make play` and `make test`.
# Both install what is missing first (scripts/setup), then build.
# `make play ARGS="--data-dir DIR"` passes options to the game.
# `make package` builds stratum_VERSION_ARCH.deb here; `make package-test`
# installs it into a scratch root and plays from there.

JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS = -DSTRATUM_WERROR=$(WERROR)

.PHONY: play test asan bench setup clean package package-test web web-test

setup:
	@scripts/setup

play: setup
	@cmake --preset release $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset release --target stratum -j $(JOBS)
	./build/release/apps/stratum $(ARGS)

test: setup
	@cmake --preset dev $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan: setup
	@cmake --preset asan $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: setup
	@cmake --preset release $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

package: setup
	@cmake --preset release $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset release --target stratum stratum_icons -j $(JOBS)
	@rm -f stratum_*.deb
	cd build/release && cpack -G DEB -B package >/dev/null
	mv build/release/package/stratum_*.deb .
	@ls stratum_*.deb

package-test: package
	scripts/package-test stratum_*.deb
# The game as a web page in build/web (scripts/setup-web installs Emscripten
# and builds SDL2, SQLite and Dear ImGui for it, once); docs/web.md.
web:
	@scripts/setup-web
	@cmake --preset web $(CMAKE_FLAGS) >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page in Debian's headless Chromium; pictures in build/web-test/.
web-test: web
	@cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null
	node --test --test-concurrency=1 tests/web/

clean:
	rm -rf build
