# Precompiled headers. Most of what a file here costs to compile is the
# standard library, GoogleTest and the toolkit, which change only with the
# machine: each is precompiled once per build tree and shared by every target
# of its kind (a shared precompiled header needs the same compile options and
# definitions, hence a kind per set of them). The project's own headers stay
# out, so editing one rebuilds only the files that include it.
#
# qf_precompile(<target> <kind>): the target takes the kind's precompiled
# header. The first library of a library kind precompiles it; a test kind's
# is precompiled by a target of its own, with no definitions beyond the test
# framework's and the toolkit's (gcc rejects a precompiled header made with a
# definition the including file lacks, and a test program may lack the test
# data folder's). Kinds:
#   engine         the layers without the toolkit, the test support
#                  libraries, the fuzz targets
#   toolkit        the layers on the toolkit (render/wx and above it)
#   tests          the test programs of the layers without the toolkit
#   toolkit_tests  the test programs that start the toolkit
set(QF_PRECOMPILED_engine
  <algorithm> <charconv> <cmath> <cstring> <functional> <limits> <memory> <set> <string> <string_view>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(QF_PRECOMPILED_toolkit ${QF_PRECOMPILED_engine} <wx/wx.h> <wx/graphics.h> <wx/image.h>)
set(QF_PRECOMPILED_tests ${QF_PRECOMPILED_engine} <filesystem> <fstream> <gtest/gtest.h>)
set(QF_PRECOMPILED_tests_LIBS GTest::gtest)
set(QF_PRECOMPILED_toolkit_tests ${QF_PRECOMPILED_toolkit} <filesystem> <fstream> <gtest/gtest.h>)
set(QF_PRECOMPILED_toolkit_tests_LIBS GTest::gtest qf_render_wx)

function(qf_precompile target kind)
  if(NOT DEFINED QF_PRECOMPILED_${kind})
    message(FATAL_ERROR "qf_precompile: no kind ${kind}")
  endif()
  get_property(donor GLOBAL PROPERTY qf_precompiled_${kind})
  if(NOT donor AND DEFINED QF_PRECOMPILED_${kind}_LIBS)
    set(donor qf_precompiled_${kind})
    set(source ${CMAKE_BINARY_DIR}/qf_precompiled_${kind}.cpp)
    file(WRITE ${source} "")
    add_library(${donor} OBJECT ${source})
    target_link_libraries(${donor} PRIVATE ${QF_PRECOMPILED_${kind}_LIBS})
    target_precompile_headers(${donor} PRIVATE ${QF_PRECOMPILED_${kind}})
    set_property(GLOBAL PROPERTY qf_precompiled_${kind} ${donor})
  endif()
  if(donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${target} PRIVATE ${QF_PRECOMPILED_${kind}})
    set_property(GLOBAL PROPERTY qf_precompiled_${kind} ${target})
  endif()
endfunction()
