# The commands a newcomer types. Each installs what is missing first.
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)
PREFIX ?= /usr/local
# DESTDIR, when set, is put in front of every installed path (for packaging).

# One line per compiled file: no "Entering directory" from the make below cmake --build, no
# "Built target" per library, no configure chatter.
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake --preset release --log-level=WARNING -DOLVEK_WERROR=$(WERROR) -DOLVEK_TESTS=ON \
  -DCMAKE_TARGET_MESSAGES=OFF >/dev/null
BUILD = cmake --build --preset release -j $(JOBS)

.PHONY: all deps configure build demo test test-asan install uninstall fuzz bench clean

all: demo

deps:
	@scripts/install-deps

configure: deps
	@$(CONFIGURE)

build: configure
	@$(BUILD)

# Builds the tool and the stand-in only, and shows the tool.
demo: configure
	@$(BUILD) --target olvek olvek-standin
	@standin/tour.sh build/release

test: build
	ctest --preset release

test-asan: deps
	cmake --preset asan -DOLVEK_WERROR=$(WERROR) -DOLVEK_TESTS=ON
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# The program, olvek-dev, the manual page and the shell completions, below $(DESTDIR)$(PREFIX).
install: configure
	@$(BUILD) --target olvek olvek_docs
	cmake --install build/release --prefix "$(PREFIX)"

# Removes exactly the files the last install wrote, as its manifest lists them; no folder.
uninstall:
	@cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/uninstall.cmake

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

clean:
	rm -rf build
