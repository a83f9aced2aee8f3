# make        builds the simulator, the tools, the tests and the DOS programs into build/
# make test   installs what is missing, builds, runs every test (also under the sanitizers)
# make demo   installs and builds only brim, its modules and the DOS programs, then runs both
#             programs in the simulator and writes out/*.gif and out/animscene.wav
# make bench  runs the benchmarks
# make web    writes the browser page to build/web/ (serve it with python3 -m http.server)
# make fuzz   runs the fuzzers for FUZZ_SECONDS each (default 300)
# make install PREFIX=/usr/local   brim in PREFIX/bin, it and its DOS files in PREFIX/libexec/brim, its modules in PREFIX/lib/brim
# The build trees are CMakePresets.json's: build/ (native), build/asan, build/dos-tree (the .COM
# files go to build/dos), build/web-tree (the page goes to build/web), build/fuzz.

JOBS     ?= $(shell nproc)
WEB_DEPS := build/web-deps
WEB_NODE := build/web-node

.PHONY: all native dos programs web test demo bench fuzz install deps clean

all: native dos

deps:
	@scripts/install-deps --for test

native:
	@scripts/install-deps --check --for build && cmake --preset native >/dev/null && cmake --build --preset native -j $(JOBS)

dos:
	cmake --preset dos >/dev/null && cmake --build --preset dos -j $(JOBS)

# brim, its modules and the .COM files alone. A tree already configured keeps its tests.
programs:
	@scripts/install-deps --for demo && { [ -f build/CMakeCache.txt ] || cmake --preset native -DBRIM_TESTS=OFF >/dev/null; }
	cmake --build --preset brim -j $(JOBS) && cmake --preset dos >/dev/null && cmake --build --preset dos-programs -j $(JOBS)

# The page: both programs in WebAssembly, its files and the sample archive the native brim makes;
# the libraries Emscripten does not ship go to build/web-deps, the tests' npm packages (pinned by
# web/package-lock.json) to build/web-node.
web: native $(WEB_NODE)/node_modules/.package-lock.json
	@scripts/install-deps --check --for test && web/deps/build-web-deps $(WEB_DEPS) $(JOBS) && { [ -f build/web-tree/build.ninja ] || emcmake cmake --preset web; }
	cmake --build --preset web -j $(JOBS)

$(WEB_NODE)/node_modules/.package-lock.json: web/package.json web/package-lock.json
	mkdir -p $(WEB_NODE) && cp web/package.json web/package-lock.json $(WEB_NODE)/ && cd $(WEB_NODE) && npm ci --no-audit --no-fund --loglevel=error

test: deps all web
	cmake --preset asan >/dev/null && cmake --build --preset asan -j $(JOBS)
	ctest --preset native -j $(JOBS) && ctest --preset asan -j $(JOBS) && ctest --preset web -j $(JOBS)
	JOBS=$(JOBS) FUZZ_SECONDS=8 scripts/fuzz

demo: programs
	@scripts/demo

# Each benchmark program in turn; the first that fails fails the target.
bench: native
	@set -e; for b in build/bench/bench-*; do "$$b"; done

fuzz: native
	JOBS=$(JOBS) FUZZ_SECONDS=$${FUZZ_SECONDS:-300} scripts/fuzz

PREFIX ?= /usr/local
install: programs
	cmake --install build --prefix $(PREFIX)

clean:
	rm -rf build out
