# Set-up and the two main jobs. Every target installs what it needs first.
.PHONY: all deps install build build-asan build-tsan build-fuzz demo test test-default test-asan \
        test-tsan test-fuzz fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

build-asan: deps
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan

# ThreadSanitizer: the host, pipeline, command and frei0r plug-in tests (the parts that run
# threads).
build-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan

# The libFuzzer targets (clang), one per reader of outside input.
build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# Runs every fuzz target for FUZZ_SECONDS on its seeds in fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	scripts/run-fuzz.sh $(FUZZ_SECONDS)

# The effect in ffmpeg through the frei0r plug-in: a test clip with the newsprint look.
FREI0R_DEMO = FREI0R_PATH=$(CURDIR)/build/lib/frei0r-1 ffmpeg -v error -y -f lavfi \
	-i testsrc2=s=640x360:d=2 -vf frei0r=filter_name=dotscreen:filter_params=$(CURDIR)/looks/newsprint.json \
	-pix_fmt yuv420p dotscreen-demo.mp4

# The README's gallery (the demo picture and three looks of it, in docs/), then the effect in
# ffmpeg.
demo: build
	build/bin/dotscreen demo -o docs/dotscreen-demo.png
	$(FREI0R_DEMO)

# The command, the effect and the looks under PREFIX (bin/, lib/, share/dotscreen/looks/).
PREFIX ?= /usr/local
install: build
	cmake --install build --prefix $(PREFIX)

test-default: build
	ctest --preset default

test-asan: build-asan
	ctest --preset asan-ubsan

test-tsan: build-tsan
	ctest --preset tsan

# The short run CI makes of every fuzz target.
FUZZ_SMOKE_SECONDS ?= 20
test-fuzz: build-fuzz
	scripts/run-fuzz.sh $(FUZZ_SMOKE_SECONDS)

test: test-default test-asan test-tsan test-fuzz

bench: build
	build/bin/raster_bench --compare
	build/bin/frame_bench

clean:
	rm -rf build build-asan build-tsan build-fuzz
