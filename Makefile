# make        builds the simulator, the tools and the DOS programs into build/
# make test   installs what is missing, builds, runs every test (also under the sanitizers)
# make demo   runs both programs in the simulator and writes out/*.gif and out/animscene.wav
# make bench  runs the benchmarks
# make web    writes the browser page to build/web/ (serve it with python3 -m http.server)
# make fuzz   runs the fuzzers for FUZZ_SECONDS each (default 300)
# make install PREFIX=/usr/local   brim in PREFIX/bin, it and its DOS files in PREFIX/libexec/brim, its modules in PREFIX/lib/brim

BUILD      := build
ASAN_BUILD := build/asan
DOS_TREE   := build/dos-tree
JOBS       ?= $(shell nproc)
WEB_TREE   := build/web-tree
WEB_DEPS   := build/web-deps
WEB_NODE   := build/web-node
WEB_OUT    := build/web
# Debian's Emscripten finds its own JavaScript packages only through NODE_PATH.
WEB_ENV    := NODE_PATH=/usr/share/nodejs PKG_CONFIG_LIBDIR=$(CURDIR)/$(WEB_DEPS)/lib/pkgconfig

.PHONY: all native dos web test test-native test-asan demo bench fuzz install deps clean

all: native dos

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	@scripts/install-deps --check
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

native: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

dos:
	@if [ -f platform/dos/toolchain.cmake ]; then \
	  cmake -S . -B $(DOS_TREE) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/platform/dos/toolchain.cmake && \
	  cmake --build $(DOS_TREE) -j $(JOBS); \
	fi

# The page: both programs in WebAssembly (a build tree of its own with Emscripten's toolchain), the
# page's files and the sample archive the native brim makes. Its tests' npm packages, pinned by
# web/package-lock.json, go to build/web-node.
web: native $(WEB_NODE)/node_modules/.package-lock.json
	@web/deps/build-web-deps $(WEB_DEPS) $(JOBS)
	@if [ ! -f $(WEB_TREE)/build.ninja ]; then \
	  $(WEB_ENV) emcmake cmake -S . -B $(WEB_TREE) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/$(WEB_DEPS) -DCMAKE_CROSSCOMPILING_EMULATOR=node \
	    -DBRIM_WEB_OUT=$(CURDIR)/$(WEB_OUT) -DBRIM_NATIVE_DIR=$(CURDIR)/$(BUILD) \
	    -DBRIM_NODE_MODULES=$(CURDIR)/$(WEB_NODE)/node_modules; \
	fi
	$(WEB_ENV) cmake --build $(WEB_TREE) -j $(JOBS)

$(WEB_NODE)/node_modules/.package-lock.json: web/package.json web/package-lock.json
	mkdir -p $(WEB_NODE)
	cp web/package.json web/package-lock.json $(WEB_NODE)/
	cd $(WEB_NODE) && npm ci --no-audit --no-fund --loglevel=error

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIM_SANITIZE=ON

test: deps all web $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE dosbox
	ctest --test-dir $(WEB_TREE) --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) FUZZ_SECONDS=8 scripts/fuzz

demo: deps all
	@scripts/demo

bench: native
	@for b in $(BUILD)/bench/bench-*; do [ -x "$$b" ] && "$$b"; done; true

fuzz: native
	JOBS=$(JOBS) FUZZ_SECONDS=$${FUZZ_SECONDS:-300} scripts/fuzz

PREFIX ?= /usr/local
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) out
