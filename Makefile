# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR      ?= build/release
TEST_BUILD_DIR ?= build/test
TSAN_BUILD_DIR ?= build/tsan
JOBS           ?= $(shell nproc)
# Real-window tests mostly wait for the app to draw or answer: this many run at once, beside the
# JOBS other test programs.
WINDOW_JOBS    ?= $(shell nproc)
CMAKE_GEN      := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# ON makes every compiler warning an error, in all three builds (CI runs `make test WERROR=ON`).
WERROR         ?= OFF
export TALLIBO_WERROR := $(WERROR)

.PHONY: run test test-tsan test-release-windows test-install deps configure build build-all build-test bench bench-app bench-interaction bench-outside-writer fuzz install uninstall install-desktop clean

deps:
	@scripts/install-deps

# GCC builds the release, so that `make test` sees both compilers' warnings; in unity batches of 32
# sources, as the sanitizer builds (it takes about an eighth less processor time than batches of 8).
configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIBO_UNITY_BATCH=32 -DTALLIBO_WERROR=$(WERROR) >/dev/null

# What `make run` starts: the app and the Today widget, nothing else (tests and benchmarks are built
# by `make test` and `make bench`).
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallibo tallibo-today

# Everything of the release build, benchmarks included.
build-all: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The sanitizer builds (this one and the ThreadSanitizer one) are compiled by clang, which
# instruments and compiles them in about half the time GCC takes, in unity batches of 32 sources:
# most of a clang unit's time goes to reading the headers, which a batch reads once (the shell's
# tests compile in 29 s as one batch, in 46 s as four). The release build stays with GCC.
SANITIZER_CONFIG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTALLIBO_UNITY_BATCH=32
export SANITIZER_CONFIG

build-test: deps
	@cmake -S . -B $(TEST_BUILD_DIR) $(CMAKE_GEN) $(SANITIZER_CONFIG) -DCMAKE_BUILD_TYPE=Debug -DTALLIBO_SANITIZE=ON -DTALLIBO_BENCH=OFF -DTALLIBO_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

# The app is registered with the desktop first (as install-desktop does), so that a backup opened
# in the file manager starts it.
run: build
	@scripts/install-desktop $(BUILD_DIR)/app/tallibo
	@$(BUILD_DIR)/app/tallibo $(ARGS)

# Every test with AddressSanitizer and UBSan (the real-window ones side by side with the rest, see
# scripts/run-tests), then the release build that `make run` gives, installed from a clone without
# its checkout and started (its window, a theme change, the Today widget), then the thread-heavy
# tests with ThreadSanitizer (a build of their own: the two sanitizers cannot share one). Each
# phase is timed, and the times are printed at the end (scripts/test-phases).
test:
	@scripts/test-phases \
		"install what is missing" "$(MAKE) --no-print-directory deps" \
		"sanitizer tree (ASan+UBSan): configure and build" "$(MAKE) --no-print-directory build-test" \
		"sanitizer tree: every test, real windows beside" \
			"JOBS=$(JOBS) WINDOW_JOBS=$(WINDOW_JOBS) scripts/run-tests $(TEST_BUILD_DIR) $(CTEST_ARGS)" \
		"release tree: build" "$(MAKE) --no-print-directory build" \
		"release: installed from a clone and started" "$(MAKE) --no-print-directory test-install" \
		"ThreadSanitizer tree: configure and build" "JOBS=$(JOBS) scripts/tsan-tests --build $(TSAN_BUILD_DIR)" \
		"ThreadSanitizer tree: tests" "JOBS=$(JOBS) scripts/tsan-tests --run $(TSAN_BUILD_DIR)"

# The real-window tests (named "<area>.Xvfb<...>") on the release build, WINDOW_JOBS at a time, each
# on its own X server: only the programs they drive are built there. Not part of `make test`, which
# runs them on the sanitizer build.
test-release-windows: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target window_test_programs
	@WINDOWS_ONLY=1 WINDOW_JOBS=$(WINDOW_JOBS) scripts/run-tests $(BUILD_DIR) $(CTEST_ARGS)

# The last commit cloned into a scratch folder, built there (from the compiler cache this
# checkout's release build fills first), installed into a scratch prefix and the clone removed;
# then the installed app on a private X server: its window, a theme change, --version, the Today
# widget, and no path of the clone anywhere (app/tests/run-xvfb-installed.sh).
test-install: build
	@JOBS=$(JOBS) WERROR=$(WERROR) app/tests/run-xvfb-installed.sh

test-tsan: deps
	@JOBS=$(JOBS) scripts/tsan-tests $(TSAN_BUILD_DIR)

# Every benchmark program in turn, each to its end whatever the one before did; each one's exit
# status is said after it, and the target fails when one did not end well.
bench: build-all
	@failed=""; \
	for b in $(BUILD_DIR)/bench/*/*_bench; do \
		[ -x "$$b" ] || continue; \
		"$$b"; status=$$?; \
		echo "$$(basename "$$b"): exit status $$status"; \
		[ $$status -eq 0 ] || failed="$$failed $$(basename "$$b")"; \
	done; \
	if [ -n "$$failed" ]; then echo "Benchmarks that did not end well:$$failed" >&2; exit 1; fi

# The start of the real app timed from outside on a private X server beside HomeBank (installed by
# the script when missing) on the same data: BENCH_APP_ROWS stores, BENCH_APP_RUNS starts each.
BENCH_APP_ROWS ?= 0 100000 200000
bench-app: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallibo app-start-probe app-bench-seed
	@bench/app/bench-app.sh $(BUILD_DIR) $(BENCH_APP_ROWS)

# The app's answers to clicks on the phone layout, timed from outside on a private X server: the
# first damage of the window, its settled frame and the app's CPU for each of a few actions, on a
# store of BENCH_INTERACTION_ROWS transactions, BENCH_INTERACTION_RUNS runs each. With
# BENCH_INTERACTION_BASE (another release build folder, an older version's) both answer each action
# in turn in the same run.
BENCH_INTERACTION_ROWS ?= 1000
bench-interaction: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallibo app-interaction-probe app-bench-seed
	@bench/app/bench-interaction.sh $(BUILD_DIR) $(BENCH_INTERACTION_ROWS) $(BENCH_INTERACTION_BASE)

# Ctrl+N and Ctrl+S answered while another program commits without pause, beside the same
# without it, timed from outside on a private X server on a store of BENCH_WRITER_ROWS expenses,
# BENCH_WRITER_RUNS runs each.
BENCH_WRITER_ROWS ?= 200000
BENCH_WRITER_RUNS ?= 7
bench-outside-writer: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tallibo
	@bench/app/bench-outside-writer.sh $(BUILD_DIR) $(BENCH_WRITER_ROWS) $(BENCH_WRITER_RUNS)

# A short fuzz run of the readers of outside and typed text (JSON, predicate formats, the
# calculator keypad's expressions), with clang and libFuzzer under the sanitizers; not part of
# `make test`. FUZZ_SECONDS per fuzzer. Inputs that crash are left in build/fuzz as crash-* files;
# the corpus grows in build/fuzz/corpus.
FUZZ_BUILD_DIR ?= build/fuzz
FUZZ_SECONDS   ?= 90
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIBO_FUZZ=ON -DTALLIBO_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) --target json_fuzzer predicate_fuzzer calc_fuzzer -j $(JOBS)
	@for f in json predicate calc; do \
		mkdir -p $(FUZZ_BUILD_DIR)/corpus/$$f; \
		(cd $(FUZZ_BUILD_DIR) && ./bench/fuzz/$${f}_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=65536 \
			-print_final_stats=1 corpus/$$f $(CURDIR)/bench/fuzz/seeds/$$f) || exit 1; \
	done

# Installs the app, the Today widget, their resources, the launcher entry, the backup file type
# with the tallibo:// handler and the icons under PREFIX, with DESTDIR before it when set
# (cmake/TalliboInstall.cmake). `make uninstall` removes what the last install from BUILD_DIR put
# in place (its install_manifest.txt).
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall $(BUILD_DIR)/install_manifest.txt

# Registers the launcher entry (with its quick actions), the backup file type and the tallibo://
# link handler for the current user, starting this build's app (DESKTOP_DIR and MIME_DIR override
# where they go).
install-desktop: build
	@scripts/install-desktop $(BUILD_DIR)/app/tallibo

clean:
	rm -rf build
