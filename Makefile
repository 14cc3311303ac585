# The two set-up commands: `make run` builds the program and shows the bundled
# sample notebook; `make test` builds everything and runs every test. Both
# first install the Debian packages they miss when run as root on a machine
# with apt-get, and otherwise end by naming what is left out without them
# (tools/packages.txt, tools/packages.sh).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all configure build run picture test coverage test32 test-sanitize test-tsan fuzz bench bench-check bench-python clean format format-check web test-web web-figures web-picture

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

PACKAGES = tools/packages.sh

# Only what the sample needs: the library, the host with qpwview, the sample.
run:
	@$(PACKAGES) run install
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) || { $(PACKAGES) run report; exit 1; }
	cmake --build $(BUILD) -j $(JOBS) --target qpwfilter qpwview sample
	$(BUILD)/qpwview --svg $(BUILD)/sample-svg $(BUILD)/sample.qpw
	@echo "The sample's graphs: $(BUILD)/sample-svg/sample/graph-01.svg to graph-05.svg" \
	  "(qpwview --svg DIR NOTEBOOK writes them)"
	@$(PACKAGES) run report

# The picture in the README and docs/forms.md: the sample's first graph as headless Chromium shows it.
CHROMIUM ?= chromium
picture: build
	$(BUILD)/qpwview --svg $(BUILD)/sample-svg $(BUILD)/sample.qpw > /dev/null
	profile=$$(mktemp -d) && $(CHROMIUM) --headless --disable-gpu --no-first-run \
	  --disable-background-networking --disable-component-update --disable-sync \
	  --user-data-dir=$$profile $$([ "$$(id -u)" = 0 ] && echo --no-sandbox) \
	  --hide-scrollbars --force-device-scale-factor=1 --window-size=700,500 \
	  --screenshot=$(CURDIR)/docs/sample-graph-01.png \
	  file://$(abspath $(BUILD))/sample-svg/sample/graph-01.svg; status=$$?; rm -rf $$profile; exit $$status

test:
	@$(PACKAGES) test install
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) || { $(PACKAGES) test report; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  cd $(CURDIR) && $(PACKAGES) test report; exit $$status

# Line and branch coverage of the filter library (src/) and the host library
# (host/) by the whole suite, with gcovr, in build-coverage/ (figures in
# docs/architecture.md).
# Counted atomically: the writers' thread and the tests run side by side.
COVERAGE_FLAGS = --coverage -fprofile-update=atomic
# gcovr removes its output file when it is done with it: the report goes to a
# file of the build folder, never to a device.
COVERAGE = gcovr -r $(CURDIR) --exclude-throw-branches --exclude-unreachable-branches \
  -o build-coverage/coverage.txt --print-summary
coverage:
	cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$(COVERAGE_FLAGS)" \
	  -DCMAKE_CXX_FLAGS="$(COVERAGE_FLAGS)" $(CMAKE_FLAGS)
	cmake --build build-coverage -j $(JOBS)
	find build-coverage -name '*.gcda' -delete
	cd build-coverage && ctest -j $(JOBS); status=$$?; cd $(CURDIR) && \
	  echo "src/ (the filter library):" && $(COVERAGE) --filter src/ build-coverage/src && \
	  echo "host/ (the host library and qpwview):" && $(COVERAGE) --filter host/ build-coverage/host && \
	  exit $$status

# The same suite in a 32-bit build (needs g++-multilib) and under ASan+UBSan
# (clang; the library also with the integer checks); each in its own directory.
test32:
	cmake -S . -B build32 -DCMAKE_TOOLCHAIN_FILE=cmake/m32.cmake $(CMAKE_FLAGS)
	cmake --build build32 -j $(JOBS)
	cd build32 && ctest --output-on-failure -j $(JOBS)

test-sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQPW_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# Different notebooks read at once on eight threads under ThreadSanitizer
# (clang), in build-tsan/: the one test of reads on several threads.
test-tsan:
	cmake -S . -B build-tsan -DQPW_TSAN=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS) --target test_threads
	TSAN_OPTIONS=halt_on_error=1 build-tsan/test_threads

# Valgrind's memcheck over the sample notebook through qpwview: every output
# form, and the resume check.
MEMCHECK = valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect
memcheck: build
	rm -rf $(BUILD)/memcheck && mkdir -p $(BUILD)/memcheck
	$(MEMCHECK) $(BUILD)/qpwview --format json --html $(BUILD)/memcheck/sample.html \
	  --svg $(BUILD)/memcheck/svg $(BUILD)/sample.qpw >/dev/null
	$(MEMCHECK) $(BUILD)/qpwview --check-resume $(BUILD)/sample.qpw >/dev/null
	$(MEMCHECK) $(BUILD)/qpwview --pause 3 --trace $(BUILD)/sample.qpw >/dev/null

# The libFuzzer targets (clang), in build-fuzz/fuzz/ (fuzz/README.md).
fuzz:
	cmake -S . -B build-fuzz -DQPW_FUZZ=ON -DQPW_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)

# The benchmarks (Google Benchmark, in build-bench/): `make bench` runs them
# all and prints the tables (bench/run.sh); `make bench-check` builds them and
# runs them briefly on the small notebooks, so that they keep working.
bench:
	bench/run.sh

bench-check:
	cmake -S . -B build-bench -DQPW_BENCH=ON -DQPW_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS) --target qpw_bench
	build-bench/bench/qpw_bench --sizes=10000 --chunked-size=10000 --graph-points=10,1000 --quiet \
	  --benchmark_min_time=0.01
	build-bench/bench/qpw_bench --sizes=10000,100000 --chunked-size=10000 --counts

# Notebooks converted to DataFrames through the Python module on 1-8 threads
# and on Dask clusters (bench/python_convert.py).
bench-python: build
	/usr/bin/python3 bench/python_convert.py --build $(BUILD)

# The notebook viewer page: the filter library and the host library compiled
# to WebAssembly (Debian's emscripten, whose optimizer finds acorn through
# NODE_PATH) into web/dist/; test-web opens it in headless Chromium
# (tests/web/web_test.py), web-figures also times a notebook of 1M cells.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD)
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

test-web: build web
	/usr/bin/python3 tests/web/web_test.py --dist web/dist --build $(BUILD)

web-figures: build web
	/usr/bin/python3 tests/web/web_test.py --dist web/dist --build $(BUILD) --figures \
	  PageTest.test_figures_of_a_million_cells

# The picture of the page with the sample open (docs/web.md).
web-picture: build web
	/usr/bin/python3 tests/web/web_test.py --dist web/dist --build $(BUILD) \
	  --screenshot docs/web-sample.png PageTest.test_screenshot_of_the_sample

format:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD)
