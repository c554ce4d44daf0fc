# The commands a newcomer types. Each installs what is missing first.
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)

.PHONY: all deps build demo test test-asan fuzz bench clean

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

# A minute of fuzzing the reply reader, seeded with the JSON conformance files.
fuzz: deps
	scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	cp tests/data/jsontestsuite/test_parsing/* build/fuzz/corpus/
	build/fuzz/fuzz/json_fuzz -max_total_time=60 -max_len=4096 build/fuzz/corpus

clean:
	rm -rf build
