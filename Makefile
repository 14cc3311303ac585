# The two set-up commands: `make run` builds everything and shows the bundled
# sample notebook; `make test` builds everything and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all configure build run test test32 test-sanitize fuzz clean format

all: build

configure:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/qpwview $(BUILD)/sample.qpw

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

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

# The libFuzzer targets (clang), in build-fuzz/fuzz/.
fuzz:
	cmake -S . -B build-fuzz -DQPW_FUZZ=ON -DQPW_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
