# Front door: each target installs what is missing, configures, builds in
# parallel and runs.
JOBS  ?= $(shell nproc)
BUILD ?= build
SAN   ?= build-sanitize
TSAN  ?= build-tsan
GEN   := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps configure build test test-sanitize test-tsan check-windows bench demo clean

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) --parallel $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure --parallel $(JOBS) --timeout 300

$(SAN)/CMakeCache.txt: | deps
	cmake -S . -B $(SAN) $(GEN) -DCMAKE_BUILD_TYPE=Debug -DZYR_SANITIZE=ON -DZYR_BUILD_BENCH=OFF

test-sanitize: deps $(SAN)/CMakeCache.txt
	cmake --build $(SAN) --parallel $(JOBS)
	cd $(SAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --parallel $(JOBS) --timeout 600

# ThreadSanitizer: builds everything, runs only the tests labelled tsan.
$(TSAN)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYR_TSAN=ON -DZYR_BUILD_BENCH=OFF

test-tsan: deps $(TSAN)/CMakeCache.txt
	cmake --build $(TSAN) --parallel $(JOBS)
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1 \
	  ctest -L tsan --output-on-failure --parallel $(JOBS) --timeout 600

# Every library source compiles for 64-bit Windows (MinGW-w64, objects only).
check-windows: configure
	cmake --build $(BUILD) --parallel $(JOBS) --target check_windows

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

demo: build
	$(BUILD)/bin/zyr_demo

clean:
	rm -rf $(BUILD) $(SAN) $(TSAN)
