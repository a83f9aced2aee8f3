# make        builds the simulator, the tools and the DOS programs into build/
# make test   installs what is missing, builds, runs every test (also under the sanitizers)
# make demo   runs both programs in the simulator and writes out/*.gif and out/animscene.wav
# make bench  runs the benchmarks
# make fuzz   runs the fuzzers for FUZZ_SECONDS each (default 300)
# make install PREFIX=/usr/local   brim in PREFIX/bin, its runners and DOS files in PREFIX/libexec/brim

BUILD      := build
ASAN_BUILD := build/asan
DOS_TREE   := build/dos-tree
JOBS       ?= $(shell nproc)

.PHONY: all native dos test test-native test-asan demo bench fuzz install deps clean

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

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRIM_SANITIZE=ON

test: deps all $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE dosbox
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
