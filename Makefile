# Front door: each target installs what is missing, configures, builds in
# parallel and runs. `make` alone (or `make help`) lists the targets.
JOBS  ?= $(shell nproc)
BUILD ?= build
SAN   ?= build-sanitize
TSAN  ?= build-tsan
GEN   := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: help deps configure build test test-sanitize test-tsan check-windows bench demo clean

help:
	@echo "make deps           install the Debian packages that are missing (scripts/install-deps)"
	@echo "make configure      configure $(BUILD)/ (RelWithDebInfo)"
	@echo "make build          build $(BUILD)/ with JOBS parallel jobs (JOBS=$(JOBS))"
	@echo "make test           build, then run every test case in $(BUILD)/ (ctest)"
	@echo "make test-sanitize  build $(SAN)/ (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and run its tests"
	@echo "make test-tsan      build $(TSAN)/ (ThreadSanitizer) and run the cases labelled tsan"
	@echo "make check-windows  compile the library's sources for 64-bit Windows (MinGW-w64, no link)"
	@echo "make bench          build, then run every benchmark (bench_*) and print its ratios"
	@echo "make demo           build, then run the demo (build/demo-output)"
	@echo "make clean          remove $(BUILD)/, $(SAN)/ and $(TSAN)/"
	@echo "Each but help and clean installs what is missing first. Variables: JOBS, BUILD, SAN, TSAN."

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

# Every library source compiles for 64-bit Windows (MinGW-w64, objects only).
check-windows: configure
	cmake --build $(BUILD) --parallel $(JOBS) --target check_windows

# ThreadSanitizer: only the executables of the cases labelled tsan are built
# and run.
$(TSAN)/CMakeCache.txt: | deps
	cmake -S . -B $(TSAN) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYR_TSAN=ON -DZYR_BUILD_BENCH=OFF

test-tsan: deps $(TSAN)/CMakeCache.txt
	cmake --build $(TSAN) --parallel $(JOBS) --target zyr_tsan_tests
	cd $(TSAN) && ctest -L tsan --output-on-failure --parallel $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

demo: build
	$(BUILD)/bin/zyr_demo

clean:
	rm -rf $(BUILD) $(SAN) $(TSAN)
