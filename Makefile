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

# Benchmarks, never part of the tests: each call side by side with a minimal C client.
bench: deps
	scripts/install-deps bench
	JOBS=$(JOBS) bench/side_by_side.sh build/bench

# A minute of fuzzing the reply reader, seeded with the JSON conformance files when present.
fuzz: deps
	scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus
	-cp ../shared/testdata/jsontestsuite/test_parsing/* build/fuzz/corpus/ 2>/dev/null
	build/fuzz/fuzz/json_fuzz -max_total_time=60 -max_len=4096 build/fuzz/corpus

clean:
	rm -rf build
