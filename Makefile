# Two commands set everything up on a fresh Debian machine:
#   make run    installs what is missing, configures, builds and starts the program
#   make test   installs what is missing, configures, builds and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
SANITIZE ?= OFF
# Continuous integration (CI=true) lets no compiler warning land.
WERROR ?= $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc)
# The sanitizer build runs the tests, not the benchmarks.
BENCH ?= $(if $(filter ON,$(SANITIZE)),OFF,ON)

# make fuzz   builds the libFuzzer target of the plan-file open with clang in
#             $(FUZZ_DIR), writes its seed corpus and runs it for FUZZ_TIME seconds
#             (not part of `make test`) in $(JOBS) forked workers: a worker that
#             finds a fault leaves the input in $(FUZZ_DIR)/findings and a new
#             worker goes on; a small quarantine of the address sanitizer
#             keeps the workers fast. The temporary files of the run stay in
#             $(FUZZ_DIR)/tmp and are removed at its end.
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 600

.PHONY: all deps configure build test run bench fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DPERTPLAN_SANITIZE=$(SANITIZE) -DPERTPLAN_BENCH=$(BENCH) -DPERTPLAN_WERROR=$(WERROR); \
	fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  ctest --output-on-failure -j $(JOBS)

run: build
	@./$(BUILD_DIR)/pertplan

bench: build
	@for b in $(BUILD_DIR)/bench/*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@if [ ! -f $(FUZZ_DIR)/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DPERTPLAN_FUZZ=ON -DPERTPLAN_BENCH=OFF; \
	fi
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_plan_open fuzz_plan_seeds
	@mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/findings $(FUZZ_DIR)/tmp
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  $(FUZZ_DIR)/fuzz/fuzz_plan_seeds $(FUZZ_DIR)/seeds
	@cd $(FUZZ_DIR) && TMPDIR=$$PWD/tmp QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=quarantine_size_mb=16 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  ./fuzz/fuzz_plan_open -fork=$(JOBS) -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
	    -max_total_time=$(FUZZ_TIME) -timeout=20 -rss_limit_mb=4096 -max_len=262144 \
	    -print_final_stats=1 -artifact_prefix=findings/ corpus seeds; \
	  status=$$?; rm -rf tmp; \
	  echo "fuzz: $$(ls findings | wc -l) file(s) in $(FUZZ_DIR)/findings"; exit $$status

clean:
	@rm -rf $(BUILD_DIR)
