# Fuzz targets (libFuzzer): built only on request and only with clang, never part of ctest. The
# sanitizer build (scripts/sanitizer.sh) switches them on, so CI builds and runs them (scripts/fuzz.sh).
option(KANDAREL_FUZZ "Fuzz-Ziele mit libFuzzer bauen (nur mit clang)" OFF)

if(KANDAREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KANDAREL_FUZZ braucht clang als Compiler (CXX=clang++).")
  endif()
  set(FUZZ_SANITIZER -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # The library gets coverage for the fuzzer and the sanitizers, so a fault inside it is caught.
  target_compile_options(kandarel_logik PRIVATE -fsanitize=fuzzer-no-link ${FUZZ_SANITIZER})
  target_link_options(kandarel_logik INTERFACE ${FUZZ_SANITIZER})

  add_executable(fuzz_telegramm ${CMAKE_SOURCE_DIR}/tests/fuzz/telegramm_fuzz.cpp)
  target_compile_options(fuzz_telegramm PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZER})
  target_link_options(fuzz_telegramm PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZER})
  target_link_libraries(fuzz_telegramm PRIVATE kandarel_logik)

  add_executable(fuzz_importleser ${CMAKE_SOURCE_DIR}/tests/fuzz/importleser_fuzz.cpp)
  target_compile_options(fuzz_importleser PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZER})
  target_link_options(fuzz_importleser PRIVATE -fsanitize=fuzzer ${FUZZ_SANITIZER})
  target_link_libraries(fuzz_importleser PRIVATE kandarel_logik)
endif()
