# Every benchmark runs once, on a small input (bench/BenchSmoke.h), as a CTest
# test labelled bench: one that no longer builds, crashes or reports an error
# fails the tests, in seconds. Given QF_CORPUS_BIN_DIR, the optimized tree's
# benchmarks run (its target qf_benchmarks builds them), so a sanitized tree
# builds none; else this tree's, when it builds them.
file(GLOB qf_bench_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
foreach(source IN LISTS qf_bench_sources)
  get_filename_component(name ${source} NAME_WE)
  if(QF_CORPUS_BIN_DIR)
    set(program ${QF_CORPUS_BIN_DIR}/bench/${name})
  elseif(TARGET ${name})
    set(program $<TARGET_FILE:${name}>)
  else()
    continue()
  endif()
  # Several open windows or the toolkit: each gets a private display.
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/run-with-display ${program}
    --benchmark_min_time=0.001)
  set_tests_properties(${name} PROPERTIES LABELS bench ENVIRONMENT QF_BENCH_SMOKE=1
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED" TIMEOUT 300)
endforeach()
