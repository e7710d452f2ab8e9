# User-facing commands. Each one first makes sure the machine has what the build needs.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_BUILD_TYPE ?= RelWithDebInfo
FUZZ_DIR ?= $(BUILD_DIR)-fuzz

.PHONY: all deps build run demo test fuzz bench clean format

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

# `make build` and `make run` build the program, its data files and its manual only; the test
# programs are built by `make test`, which runs them.
PROGRAM_TARGETS = tarnovista tarnovista_data tarnovista_manual_pdf

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS)

run: build
	$(BUILD_DIR)/bin/tarnovista

# The program with a simulated instrument on its USB port (no hardware needed); it also builds the
# simulator program, which plays the instrument on a pseudo-terminal. The demo keeps its
# own program folder, so its settings never mix with those of `make run`; the default settings file
# goes there only when the folder has none.
DEMO_FIXTURE ?= sim/fixtures/demo.fixture
DEMO_HOME ?= $(BUILD_DIR)/demo-home
demo: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAM_TARGETS) tarnovista-demo tarnovista-sim
	cmake -DSOURCE=data -DDEST=$(DEMO_HOME) -P scripts/install-data.cmake
	cp $(BUILD_DIR)/bin/Tarnovista_00.pdf $(DEMO_HOME)/
	TARNOVISTA_HOME=$(abspath $(DEMO_HOME)) TARNOVISTA_SIM_USB=$(abspath $(DEMO_FIXTURE)) \
		$(BUILD_DIR)/bin/tarnovista-demo

test: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	cmake -S . -B $(BUILD_DIR)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNOVISTA_BENCH=ON -DTARNOVISTA_TESTS=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	@scripts/run-benches $(BUILD_DIR)-bench

# The fuzz targets alone, in a clang build of their own (FUZZ_DIR); CI builds them in its test build.
fuzz: deps
	@scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(FUZZ_BUILD_TYPE) -DTARNOVISTA_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(FUZZ_DIR)
