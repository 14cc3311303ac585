# The sanitizer and fuzzing builds (QPW_SANITIZE, QPW_TSAN, QPW_FUZZ).
if(QPW_FUZZ)
  # Coverage for libFuzzer in everything the targets link; the targets
  # themselves add -fsanitize=fuzzer (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(QPW_SANITIZE OR QPW_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Tests that cap a program's memory cap it through the sanitizer's options.
  add_compile_definitions(QPW_SANITIZED)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # For the library only: the integer checks that flag real faults (signed
    # overflow, shifts, division by zero, implicit truncation and sign change).
    # Unsigned wrap is well defined and the reader relies on it for positions.
    set(QPW_LIBRARY_SANITIZE -fsanitize=integer
        -fno-sanitize=unsigned-integer-overflow,unsigned-shift-base)
  endif()
endif()

if(QPW_TSAN)
  if(QPW_SANITIZE OR QPW_FUZZ)
    message(FATAL_ERROR "QPW_TSAN does not combine with QPW_SANITIZE or QPW_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
