# The commands a newcomer types. Each installs what is missing first.
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)

.PHONY: all deps build demo test test-asan fuzz bench check-macos macos-release clean

all: demo

deps:
	@scripts/install-deps

build: deps
	cmake --preset release -DOLVEK_WERROR=$(WERROR) -DOLVEK_TESTS=ON
	cmake --build --preset release -j $(JOBS)

# Builds everything and shows the tool.
demo: build
	standin/tour.sh build/release

test: build
	ctest --preset release

test-asan: deps
	cmake --preset asan -DOLVEK_WERROR=$(WERROR) -DOLVEK_TESTS=ON
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Benchmarks, never part of the tests: rendering and passing through large results.
bench: deps
	scripts/install-deps bench
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	build/bench/bench/olvek_render_bench
	bench/passthrough.sh build/bench

# A minute of fuzzing the reply reader, seeded with the JSON conformance files when present.
fuzz: deps
	scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	-cp ../shared/testdata/jsontestsuite/test_parsing/* build/fuzz/corpus/ 2>/dev/null
	build/fuzz/fuzz/json_fuzz -max_total_time=60 -max_len=4096 build/fuzz/corpus

# macOS builds made on x86-64 Linux with zig: every program for arm64 and x86_64, built and
# checked, never run; and the universal olvek that the app bundles (build/macos/olvek).
check-macos: deps
	scripts/install-deps macos
	JOBS=$(JOBS) scripts/macos-cross check

macos-release: deps
	scripts/install-deps macos
	JOBS=$(JOBS) scripts/macos-cross release

clean:
	rm -rf build
