# Tests of run_fuzzer.sh itself, with stand-in fuzzers, so that a fuzzer's
# failure keeps failing the fuzz test. They need no build and take a second.
set(_fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)
foreach(stand_in exits_1 aborts)
  add_test(NAME fuzz.runner.fails_when_the_fuzzer_${stand_in}
    COMMAND ${_fuzz_dir}/run_fuzzer.sh ${_fuzz_dir}/stand_ins/${stand_in}.sh ${_fuzz_dir}/corpus 1
            ${CMAKE_CURRENT_BINARY_DIR}/runner_test)
  set_tests_properties(fuzz.runner.fails_when_the_fuzzer_${stand_in} PROPERTIES WILL_FAIL TRUE)
endforeach()
add_test(NAME fuzz.runner.keeps_folders_and_names_the_reproducer
  COMMAND ${_fuzz_dir}/check_run_fuzzer.sh ${_fuzz_dir}/run_fuzzer.sh ${_fuzz_dir}/stand_ins)
