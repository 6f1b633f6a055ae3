# The README's commands. Each one first installs what is missing.
JOBS := $(shell nproc)
SANITIZE := -O1 -g1 -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS
TSAN := -O1 -g1 -fsanitize=thread -fno-omit-frame-pointer
# The sanitizer trees keep line tables only (-g1, also in place of the Debug
# type's -g): a report's stack needs no more, and full debug information made
# about a third of their compile time. Reconfigure with -g to debug in them.
DEBUG_INFO := -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1

.PHONY: setup test test-asan test-tsan run release bench review-programs fuzz

setup:
	@bash scripts/setup-debian.sh

# Each build names setup itself, so `make -j test` installs before compiling.
test: test-asan test-tsan

# The ASan/UBSan build in build/, shared by test-asan and fuzz.
CONFIGURE_ASAN := cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_WERROR=ON $(DEBUG_INFO) \
	    -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_C_FLAGS="$(SANITIZE)" \
	    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow"

test-asan: setup
	$(CONFIGURE_ASAN)
	cmake --build build -j $(JOBS)
	JACKD_LOG_DIR=build scripts/with-jackd.sh ctest --test-dir build --output-on-failure --no-tests=error -j $(JOBS)

# Address and thread sanitizers cannot share a build; only the tests that
# exercise threads are built and run a second time here. `setarch -R` turns
# off address-space randomisation for the run: with the large mmap
# randomisation of current kernels, TSan's fixed shadow layout can collide
# with a randomised mapping and abort at start-up.
test-tsan: setup
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_WERROR=ON $(DEBUG_INFO) \
	    -DCMAKE_CXX_FLAGS="$(TSAN)" -DCMAKE_C_FLAGS="$(TSAN)" \
	    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
	cmake --build build-tsan -j $(JOBS) --target concurrency_tests
	JACKD_LOG_DIR=build-tsan setarch $$(uname -m) -R scripts/with-jackd.sh \
	    ctest --test-dir build-tsan -L concurrency --output-on-failure --no-tests=error -j $(JOBS)

# The release tree. `release` builds all of it; run and bench build only the
# targets they run, and what those link.
CONFIGURE_RELEASE := cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
BENCH_TARGETS := $(basename $(notdir $(wildcard bench/bench_*.cpp))) zv_render make_bench_midi

release:
	$(CONFIGURE_RELEASE)
	cmake --build build-release -j $(JOBS)

run: setup
	$(CONFIGURE_RELEASE)
	cmake --build build-release -j $(JOBS) --target ZorbVexor
	build-release/app_wrapper/ZorbVexor

# Ends with the table of every goal a benchmark judged (met or not; the
# exit status does not depend on them).
BENCH_SUMMARY := build-release/bench-summary.txt

bench: setup
	$(CONFIGURE_RELEASE)
	cmake --build build-release -j $(JOBS) --target $(BENCH_TARGETS)
	@rm -f $(BENCH_SUMMARY)
	@for b in build-release/bench/bench_*; do \
	    [ -x "$$b" ] || continue; \
	    echo "== $$b"; ZV_BENCH_SUMMARY=$(BENCH_SUMMARY) "$$b" || exit 1; \
	done
	@echo "== zv_render on the benchmark song"
	@build-release/tools/make_bench_midi/make_bench_midi build-release/bench_song.mid
	@build-release/tools/zv_render/zv_render -r 44100 -b 32 build-release/bench_song.mid
	@build-release/tools/zv_render/zv_render -r 48000 -b 256 build-release/bench_song.mid
	@echo "== Goals"
	@cat $(BENCH_SUMMARY)

# Every factory program rendered for a listening review: WAVE files,
# spectrograms and summary.csv. Exits non-zero when a sound check fails.
REVIEW_DIR := build-release/program-review

review-programs: setup release
	build-release/tools/render_programs/zv_render_programs --out $(REVIEW_DIR)
	@echo "Review files: $(CURDIR)/$(REVIEW_DIR)"

# The program file reader under libFuzzer for FUZZ_SECONDS. New inputs go to
# build-fuzz/corpus, a crash leaves its input in build-fuzz/ and fails.
# Then the plug-in's state readers, FUZZ_RUNS seeded inputs each in the
# sanitizer build; a failing input is left in build/.
FUZZ_SECONDS ?= 600
FUZZ_RUNS ?= 1000000
FUZZ_SEED ?= 1
STATE_FUZZERS := fuzz_config_line fuzz_preset_file fuzz_state_chunk
FUZZ := -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

fuzz:
	@bash scripts/setup-debian.sh fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_FUZZ=ON \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_CXX_FLAGS="$(FUZZ)" -DCMAKE_C_FLAGS="$(FUZZ)" \
	    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build build-fuzz -j $(JOBS) --target fuzz_program_reader fuzz_dictionary
	build-fuzz/tests/fuzz/fuzz_dictionary > build-fuzz/program_keys.dict
	mkdir -p build-fuzz/corpus
	build-fuzz/tests/fuzz/fuzz_program_reader -max_len=131072 -max_total_time=$(FUZZ_SECONDS) \
	    -dict=build-fuzz/program_keys.dict -artifact_prefix=build-fuzz/ \
	    build-fuzz/corpus tests/data/program_files
	$(CONFIGURE_ASAN)
	cmake --build build -j $(JOBS) --target $(STATE_FUZZERS)
	@for f in $(STATE_FUZZERS); do \
	    build/tests/pluginstate/$$f --runs $(FUZZ_RUNS) --seed $(FUZZ_SEED) --dir build || exit 1; \
	done
