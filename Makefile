# Set-up and the two main jobs. Every target installs what it needs first.
.PHONY: all deps build build-asan demo test test-default test-asan bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

build-asan: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan

demo: build
	build/bin/dotscreen demo -o dotscreen-demo.png

test-default: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan-ubsan

test: test-default test-asan

bench: build
	build/bin/raster_bench --compare
	build/bin/frame_bench

clean:
	rm -rf build build-asan
