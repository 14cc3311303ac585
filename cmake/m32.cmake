# Toolchain file for the 32-bit build (x86 on an x86-64 Debian machine with
# g++-multilib): cmake -S . -B build32 -DCMAKE_TOOLCHAIN_FILE=cmake/m32.cmake
# The machine runs what it builds, so this is not a cross build.
# Doubles in SSE registers: x87 registers would keep the repeated
# multiplications of the axis and exponent searches at 64-bit precision and
# change their results (0.1 x 10 would come out above 1).
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
# Debian's 32-bit libraries live in /usr/lib32 and /usr/lib/i386-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(FIND_LIBRARY_USE_LIB32_PATHS ON)
# pkg-config looks for 32-bit libraries only: the optional writers are built
# where those are installed.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/lib32/pkgconfig")
