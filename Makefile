# The commands a newcomer types. Each installs what is missing first.
WERROR ?= OFF
JOBS ?= $(shell nproc)

.PHONY: all deps build demo test test-asan fuzz bench clean

all: demo

deps:
	@scripts/install-deps

build: deps
	cmake --preset release -DOLVEK_WERROR=$(WERROR)
	cmake --build --preset release -j $(JOBS)

# Builds everything and shows the tool.
demo: build
	standin/tour.sh build/release

test: build
	ctest --preset release

test-asan: deps
	cmake --preset asan -DOLVEK_WERROR=$(WERROR)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

clean:
	rm -rf build
