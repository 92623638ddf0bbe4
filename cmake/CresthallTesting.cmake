# Test, fuzz and benchmark helpers shared by tests/, fuzz/ and bench/.

set(CRESTHALL_TEST_HOME ${CMAKE_BINARY_DIR}/testhome)

# crest_add_test(name SOURCES ... [LIBS ...] [LABELS unit|integration|ui|slow ...]
#                [ENV VAR=value ...] [RESOURCE_LOCK name ...] [TIMEOUT seconds])
# One GoogleTest program, run by ctest in a home of its own: its own registry
# store, data, runtime and config folders, emptied before each run, so tests
# run in parallel without seeing each other's state.
function(crest_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  crest_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(home ${CRESTHALL_TEST_HOME}/${name})
  add_test(NAME ${name}
           COMMAND ${CMAKE_SOURCE_DIR}/tests/harness/isolate.sh ${home} $<TARGET_FILE:${name}>
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CRESTHALL_PROGRAM_DIR=${CRESTHALL_PROGRAM_DIR};CRESTHALL_SOURCE_DIR=${CMAKE_SOURCE_DIR};CRESTHALL_TEST_HOME=${home};${ARG_ENV}")
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
endfunction()

# crest_add_fuzzer(name SOURCES ... [LIBS ...] [CORPUS dir])
# A libFuzzer target. With CRESTHALL_FUZZ (clang) it links -fsanitize=fuzzer;
# otherwise it links a small main that replays the corpus and a bounded run of
# deterministic mutations of it, and ctest runs that.
function(crest_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(CRESTHALL_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # The targets' shared helpers: "support/...".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
  crest_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  endif()
  if(NOT CRESTHALL_FUZZ)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
  else()
    add_test(NAME ${name} COMMAND ${name} -max_total_time=20 ${ARG_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "unit;fuzz" TIMEOUT 300)
  # The targets' scratch files (ScratchFolder, under TMPDIR) go to memory
  # where there is a memory file system: some targets write and sync a file
  # for every input.
  if(IS_DIRECTORY /dev/shm)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TMPDIR=/dev/shm")
  endif()
  # scripts/fuzz.sh runs what this list names: "<target> <seed corpus>".
  set_property(GLOBAL APPEND PROPERTY CRESTHALL_FUZZERS "${name} ${ARG_CORPUS}")
endfunction()

# Writes <build>/fuzz/fuzzers.txt, one "<target> <seed corpus>" a line.
function(crest_write_fuzzer_list)
  get_property(fuzzers GLOBAL PROPERTY CRESTHALL_FUZZERS)
  list(SORT fuzzers)
  list(JOIN fuzzers "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/fuzzers.txt "${lines}\n")
endfunction()

# crest_add_bench(name SOURCES ... [LIBS ...]): a Google Benchmark program.
function(crest_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  crest_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# crest_add_soak(name SOURCES ... [LIBS ...]): a long run of a server under
# load, with a main of its own (its length on the command line); not a test.
function(crest_add_soak name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  crest_target_defaults(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
