# The commands a newcomer types. Each installs what is missing first.
WERROR ?= OFF
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu)
PREFIX ?= /usr/local
# DESTDIR, when set, is put in front of every installed path (for packaging).

# Ninja where it is installed (it schedules the whole build at once, and starts each step sooner);
# Make otherwise. Looked for when each command runs, so a Ninja that deps installs is used at
# once. CMake reads this only when it creates a build folder: a folder made with the other one
# keeps it. Give CMAKE_GENERATOR to choose.
ifeq ($(origin CMAKE_GENERATOR),undefined)
  export CMAKE_GENERATOR = $(if $(shell command -v ninja 2>/dev/null),Ninja)
endif

# One line per compiled file: no "Entering directory" from the make below cmake --build, no
# "Built target" per library, no configure chatter. (Ninja prints neither, and its builds leave
# the Make setting unused, which is not worth a warning.)
MAKEFLAGS += --no-print-directory
CONFIGURE = cmake --preset release --log-level=WARNING -DOLVEK_WERROR=$(WERROR) -DOLVEK_TESTS=ON \
  -DCMAKE_TARGET_MESSAGES=OFF --no-warn-unused-cli >/dev/null
BUILD = cmake --build --preset release -j $(JOBS)

.PHONY: all deps configure build demo test format format-check check-rules test-asan install uninstall fuzz bench check-macos macos-release check-mac-userland dist clean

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

# Removes the files an install into $(DESTDIR)$(PREFIX) wrote, as that prefix's manifest in
# build/release lists them, even after installs elsewhere; never a folder, nor a file changed since.
uninstall:
	@cmake -DBUILD_DIR=build/release -DPREFIX="$(PREFIX)" -P cmake/uninstall.cmake

# The sources in the house style, with the pinned clang-format: format rewrites them, format-check
# names each file that differs and fails.
format:
	@scripts/install-deps format
	@scripts/format

format-check:
	@scripts/install-deps format
	@scripts/format --check

# Every quoted include in src/, standin/ and docgen/ against ARCHITECTURE.md's table of what each
# folder may include; fails naming each one that breaks it.
check-rules:
	@scripts/check-rules

# Benchmarks, never part of the tests: each call side by side with a minimal C client.
bench: deps
	scripts/install-deps bench
	JOBS=$(JOBS) bench/side_by_side.sh build/bench

# About a minute of fuzzing in all: each target in turn, seeded from the tests and the JSON
# conformance files. Any crash, leak, sanitizer report, slow input or memory blow-up fails.
FUZZ_SECONDS ?= 15
FUZZ_TARGETS = json_fuzz args_fuzz render_fuzz session_fuzz tape_fuzz
# On a Mac the compiler is Homebrew's clang: Apple's has no libFuzzer, and the keg-only llvm
# puts no clang++-19 on the PATH.
fuzz: deps
	scripts/install-deps fuzz
	cmake --preset fuzz -DOLVEK_WERROR=$(WERROR) \
	  $$([ "$$(uname -s)" = Darwin ] && echo "-DCMAKE_CXX_COMPILER=$$(brew --prefix llvm)/bin/clang++")
	cmake --build --preset fuzz -j $(JOBS) --target fuzzers
	rm -rf build/fuzz/corpus
	fuzz/seeds.sh build/fuzz/corpus
	for target in $(FUZZ_TARGETS); do \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    build/fuzz/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=10 \
	    -rss_limit_mb=2048 -error_exitcode=77 -timeout_exitcode=78 \
	    -detect_leaks=1 -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/$$target- build/fuzz/corpus/$$target || exit 1; \
	done

# macOS builds made on x86-64 Linux with zig: every program for arm64 and x86_64, built and
# checked, never run; and the universal olvek that the app bundles (build/macos/olvek).
check-macos: deps
	scripts/install-deps macos
	JOBS=$(JOBS) scripts/macos-cross check

macos-release: deps
	scripts/install-deps macos
	JOBS=$(JOBS) scripts/macos-cross release

# The Mac's own programs where they run on Linux: its bash 3.2, make 3.81 and man from
# ../shared/macos-userland, and libc++ 19 for the Mac's libc++, in builds of their own
# (build/mac-release, build/mac-asan); passes, saying so, where that folder is missing.
check-mac-userland:
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/mac-userland

# The release archives, their SHA-256 sums and the Homebrew formula, in build/dist: the universal
# macOS program and the static Linux one, each with the pages and completions of the native
# build. DIST_URL, required, is the folder URL the archives will be served from; the formula
# names it. DIST_HOMEPAGE, an https address, is the formula's homepage (a placeholder when not
# given). The same commit gives the same bytes, dated by the commit.
dist: deps
	@test -n "$(DIST_URL)" || { echo "make dist: give DIST_URL=<URL of the folder the archives are served from>" >&2; exit 2; }
	scripts/install-deps dist
	scripts/install-deps macos
	@SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct) $(CONFIGURE)
	@$(BUILD) --target olvek olvek_docs
	JOBS=$(JOBS) scripts/macos-cross release
	DIST_URL="$(DIST_URL)" DIST_HOMEPAGE="$(DIST_HOMEPAGE)" scripts/dist

clean:
	rm -rf build
