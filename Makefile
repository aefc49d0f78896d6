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

# make fuzz   builds the libFuzzer targets of the readers of outside input with
#             clang in $(FUZZ_DIR): the plan-file open (plan_open), the dBase
#             and Access budget imports (budget_dbf, budget_mdb) and the
#             dictionaries on a damaged database (wordbook_open). It writes
#             their seeds to $(FUZZ_DIR)/seeds/<target> (plans the tests build
#             in every layout, the budget samples, the shipped dictionaries)
#             and runs the targets of FUZZ_TARGETS one after the other, each
#             for FUZZ_TIME seconds divided by their number (rounded up), so
#             the whole run takes about FUZZ_TIME (not part of `make test`).
#             Each runs in $(JOBS) forked workers: a worker that finds a
#             fault leaves the input in $(FUZZ_DIR)/findings/<target> and a
#             new worker goes on; a small quarantine of the address sanitizer
#             keeps the workers fast. The corpus of each target grows in
#             $(FUZZ_DIR)/corpus/<target>. The temporary files of the run stay
#             in $(FUZZ_DIR)/tmp and are removed at its end.
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 600
FUZZ_TARGETS ?= plan_open budget_dbf budget_mdb wordbook_open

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
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) fuzz_plan_seeds wordbooks
	@rm -rf $(FUZZ_DIR)/seeds
	@mkdir -p $(FUZZ_DIR)/tmp $(foreach t,$(FUZZ_TARGETS),$(FUZZ_DIR)/corpus/$(t) $(FUZZ_DIR)/findings/$(t))
	@mkdir -p $(FUZZ_DIR)/seeds/budget_dbf $(FUZZ_DIR)/seeds/budget_mdb $(FUZZ_DIR)/seeds/wordbook_open
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	  $(FUZZ_DIR)/fuzz/fuzz_plan_seeds $(FUZZ_DIR)/seeds/plan_open
	@cp data/Sample/*.dbf $(FUZZ_DIR)/seeds/budget_dbf/
	@cp data/Sample/*.mdb $(FUZZ_DIR)/seeds/budget_mdb/
	@cp $(FUZZ_DIR)/data/*/*.db $(FUZZ_DIR)/seeds/wordbook_open/
	@cd $(FUZZ_DIR) && status=0; \
	  for t in $(FUZZ_TARGETS); do \
	    TMPDIR=$$PWD/tmp QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=quarantine_size_mb=16 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	    ./fuzz/fuzz_$$t -fork=$(JOBS) -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
	      -max_total_time=$$(( ($(FUZZ_TIME) + $(words $(FUZZ_TARGETS)) - 1) / $(words $(FUZZ_TARGETS)) )) -timeout=20 -rss_limit_mb=4096 \
	      -max_len=262144 -print_final_stats=1 -artifact_prefix=findings/$$t/ corpus/$$t seeds/$$t \
	      || status=$$?; \
	    echo "fuzz $$t: $$(ls findings/$$t | wc -l) file(s) in $(FUZZ_DIR)/findings/$$t"; \
	  done; \
	  rm -rf tmp; exit $$status

clean:
	@rm -rf $(BUILD_DIR)
