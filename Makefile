# Set-up and the two main jobs. Every target installs what it needs first.
.PHONY: all deps build build-asan build-tsan demo test test-default test-asan \
        test-tsan bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

build-asan: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan

# ThreadSanitizer: the host, pipeline and command tests (the parts that run threads).
build-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan

demo: build
	build/bin/dotscreen demo -o dotscreen-demo.png

test-default: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan-ubsan

test-tsan: build-tsan
	ctest --preset tsan

test: test-default test-asan test-tsan

bench: build
	build/bin/raster_bench --compare
	build/bin/frame_bench

clean:
	rm -rf build build-asan build-tsan
