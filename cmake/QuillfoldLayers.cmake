# The build's own layer check; every library waits for it, so a wrong-direction
# include fails the build before anything compiles.
file(GLOB_RECURSE qf_layer_checked_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/editor/*.h ${PROJECT_SOURCE_DIR}/editor/*.cpp
  ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/layer-check.stamp
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layer-check.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake ${qf_layer_checked_files}
  COMMENT "Checking includes against the layers"
  VERBATIM)
add_custom_target(qf_check_layers DEPENDS ${CMAKE_BINARY_DIR}/layer-check.stamp)

# One static library per layer folder (a subfolder such as render/wx may hold
# a library of its own). Sources are picked up from the folder and all its
# subfolders (platform/ and those that group the layer's files by concern),
# so adding a class or a subfolder needs no list edits; a subfolder with a
# CMakeLists.txt of its own is its own library and left out. TOOLKIT: the
# layer is built on the toolkit (its precompiled header holds it).
function(qf_add_layer name)
  cmake_parse_arguments(ARG "TOOLKIT" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_libraries CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list_file IN LISTS own_libraries)
    get_filename_component(folder "${list_file}" DIRECTORY)
    foreach(source IN LISTS sources)
      cmake_path(IS_PREFIX folder "${source}" inside)
      if(inside)
        list(REMOVE_ITEM sources "${source}")
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    # A layer whose classes have not arrived yet still links.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(qf_${name} STATIC ${sources})
  add_dependencies(qf_${name} qf_check_layers)
  target_include_directories(qf_${name} PUBLIC ${PROJECT_SOURCE_DIR}/editor)
  target_link_libraries(qf_${name} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  if(ARG_TOOLKIT)
    qf_precompile(qf_${name} toolkit)
  else()
    qf_precompile(qf_${name} engine)
  endif()
endfunction()

# A GoogleTest executable run as CTest tests labelled LABEL. A process per
# case would cost far more than the cases themselves (the sanitizers and the
# toolkit start in every process); shuffling keeps the cases independent of
# each other's order, and the seed it prints replays an order that failed.
# NEEDS_DISPLAY: the cases open the toolkit, so without a display they get a
# private virtual one; they take the toolkit's precompiled header.
# PARTS <n>: a program that would hold the test phase up in one process runs
# as n tests instead (<name>_part1 ...), which CTest runs side by side, each
# taking every n-th case (GoogleTest's sharding). Without times from an
# earlier run (a fresh tree, as in CI) CTest starts tests in the order given,
# and the parts would keep the long single programs waiting: they are marked
# as cheaper than those.
# CORPUS <filter> [CORPUS_PARTS <n>]: the cases the GoogleTest filter names
# (positive patterns only) run code the other cases run too, over a corpus of
# values so large that under the sanitizers they would take a good share of
# the test phase. Given QF_CORPUS_BIN_DIR, an optimized build tree without
# sanitizers in which the target qf_corpus_tests was built, they run from that
# tree's build of the program (as <name>_corpus, or in n parts
# <name>_corpus_part1 ...), and this tree's program runs the other cases;
# without it, this tree's program runs them all.
# Every test runs with the pinned fonts (tests/fonts/pinned.conf as
# FONTCONFIG_FILE, which the toolkit and the Chromium a test starts both
# read), whatever else the machine has installed.
# CJK <filter> [CJK_PARTS <n>]: the cases the filter names run once more
# (as <name>_cjk, or in n parts) with a CJK fallback face as a desktop has it
# (tests/fonts/with-cjk.conf), from the optimized tree when they are corpus
# cases and there is one.
# NU_CHECKER: the cases give pages to the Nu HTML checker (support/
# NuHtmlChecker.h): the program knows where its jar is, and under CTest its
# tests wait for the one checker all of them share (the fixture nu_checker).
# SOURCES, LIBS, DEFINITIONS: the program's; TIMEOUT: seconds, when the
# default would cut a program that starts outside peers short. Every program
# knows QF_TEST_DATA_DIR (the shared sample files) and QF_TEST_RESULTS_DIR
# (where it leaves screenshots and pictures for a reviewer).
function(qf_add_test_program name)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY;NU_CHECKER" "LABEL;PARTS;TIMEOUT;CORPUS;CORPUS_PARTS;CJK;CJK_PARTS"
    "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(ARG_NU_CHECKER)
    list(APPEND ARG_DEFINITIONS QF_VNU_JAR="${QF_VNU_JAR}")
  endif()
  qf_x11_last(sources ${ARG_SOURCES})
  add_executable(test_${name} ${sources})
  add_dependencies(test_${name} qf_check_layers)
  # Compiled in batches (see QF_UNITY): a test file's own helpers therefore
  # have names that no other file of its program uses.
  set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QF_TEST_UNITY_BATCH_SIZE})
  target_compile_options(test_${name} PRIVATE ${QF_UNITY_OPTIONS})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${name} PRIVATE QF_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    QF_TEST_RESULTS_DIR="${QF_TEST_RESULTS_DIR}"
    ${ARG_DEFINITIONS})
  set(launcher)
  if(ARG_NEEDS_DISPLAY)
    set(launcher ${PROJECT_SOURCE_DIR}/scripts/run-with-display)
    qf_precompile(test_${name} toolkit_tests)
  else()
    qf_precompile(test_${name} tests)
  endif()
  set(properties LABELS ${ARG_LABEL})
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  set(pinned_fonts "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts/pinned.conf")
  if(ARG_NU_CHECKER)
    list(APPEND properties FIXTURES_REQUIRED nu_checker)
    string(APPEND pinned_fonts ";QF_NU_CHECKER_DIR=${QF_NU_CHECKER_DIR}")
  endif()
  set(filter)
  if(ARG_CJK)
    set(program $<TARGET_FILE:test_${name}>)
    if(ARG_CORPUS AND QF_CORPUS_BIN_DIR)
      file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
      set(program ${QF_CORPUS_BIN_DIR}/${folder}/test_${name})
    endif()
    qf_add_test_parts(${name}_cjk "${ARG_CJK_PARTS}" "${properties}"
      "FONTCONFIG_FILE=${PROJECT_SOURCE_DIR}/tests/fonts/with-cjk.conf" ${launcher}
      ${program} --gtest_shuffle --gtest_filter=${ARG_CJK})
  endif()
  if(ARG_CORPUS)
    if(NOT TARGET qf_corpus_tests)
      add_custom_target(qf_corpus_tests)
    endif()
    add_dependencies(qf_corpus_tests test_${name})
    if(QF_CORPUS_BIN_DIR)
      file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
      qf_add_test_parts(${name}_corpus "${ARG_CORPUS_PARTS}" "${properties}" "${pinned_fonts}" ${launcher}
        ${QF_CORPUS_BIN_DIR}/${folder}/test_${name} --gtest_shuffle --gtest_filter=${ARG_CORPUS})
      set(filter --gtest_filter=-${ARG_CORPUS})
    endif()
  endif()
  qf_add_test_parts(${name} "${ARG_PARTS}" "${properties}" "${pinned_fonts}" ${launcher}
    $<TARGET_FILE:test_${name}> --gtest_shuffle ${filter})
endfunction()

# The pattern of an include that brings in the X server's headers: theirs,
# or a test header's that includes them (directly or through another). Read
# from the test headers once per configuration, for every test program.
function(qf_x11_include_pattern out)
  get_property(pattern GLOBAL PROPERTY QF_X11_INCLUDE_PATTERN)
  if(NOT pattern)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*.h)
    set(pattern "#include [<\"]X11/")
    # Two rounds: a test header that includes one that includes X11's.
    foreach(round RANGE 1)
      set(names)
      foreach(header IN LISTS headers)
        file(STRINGS ${header} hits REGEX "${pattern}")
        if(hits)
          get_filename_component(header_name ${header} NAME)
          list(APPEND names ${header_name})
        endif()
      endforeach()
      list(REMOVE_DUPLICATES names)
      string(REPLACE "." "\\." names "${names}")
      list(JOIN names "|" alternatives)
      set(pattern "#include [<\"](X11/|([^\"]*/)?(${alternatives})\")")
    endforeach()
    set_property(GLOBAL PROPERTY QF_X11_INCLUDE_PATTERN "${pattern}")
  endif()
  set(${out} "${pattern}" PARENT_SCOPE)
endfunction()

# The sources in the order they are batched in: those that include the X
# server's headers (directly or through a test header that does) last. Those
# headers define None, Bool, Status and more as macros, which would turn the
# same words in the files after them in a batch into numbers and types.
function(qf_x11_last out)
  qf_x11_include_pattern(x11_pattern)
  set(plain)
  set(x11)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} hits REGEX "${x11_pattern}")
    if(hits)
      list(APPEND x11 ${source})
    else()
      list(APPEND plain ${source})
    endif()
  endforeach()
  set(${out} ${plain} ${x11} PARENT_SCOPE)
endfunction()

# The CTest tests of one test program's command: one test, or in parts (see
# qf_add_test_program); fonts is the font configuration's variable.
function(qf_add_test_parts name parts properties fonts)
  if(NOT parts)
    add_test(NAME ${name} COMMAND ${ARGN} --gtest_output=xml:${QF_TEST_RESULTS_DIR}/${name}.xml)
    set_tests_properties(${name} PROPERTIES ${properties} ENVIRONMENT "${fonts}")
    return()
  endif()
  foreach(part RANGE 1 ${parts})
    math(EXPR index "${part} - 1")
    add_test(NAME ${name}_part${part}
      COMMAND ${ARGN} --gtest_output=xml:${QF_TEST_RESULTS_DIR}/${name}_part${part}.xml)
    set_tests_properties(${name}_part${part} PROPERTIES ${properties} COST -1
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${parts};GTEST_SHARD_INDEX=${index};${fonts}")
  endforeach()
endfunction()

# One test program per layer, from the .cpp files of its test folder and of
# the SUBFOLDERS that mirror the layer's own sub-folders, under the layer's
# label (see qf_add_test_program for the options). Other sub-folders hold
# programs of their own (browser, php, started).
function(qf_add_layer_tests name)
  cmake_parse_arguments(ARG "NEEDS_DISPLAY" "PARTS;CORPUS;CORPUS_PARTS;CJK;CJK_PARTS" "LIBS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    return()
  endif()
  set(options)
  if(ARG_NEEDS_DISPLAY)
    set(options NEEDS_DISPLAY)
  endif()
  foreach(option IN ITEMS PARTS CORPUS CORPUS_PARTS CJK CJK_PARTS)
    if(ARG_${option})
      list(APPEND options ${option} ${ARG_${option}})
    endif()
  endforeach()
  qf_add_test_program(${name} LABEL ${name} SOURCES ${sources} LIBS ${ARG_LIBS} ${options})
endfunction()
