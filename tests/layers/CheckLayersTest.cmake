# The layer check (cmake/CheckLayers.cmake) against planted trees: each case
# is a tree of two headers, the first including the second, checked on its
# own.
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<folder> -P CheckLayersTest.cmake")
endif()

# "<including folder>|<included folder>|<verdict>[|<layer named>]", folders
# below editor/ (or tests/ where named so). Each layer may include the one
# below it and not the one above, along the whole order. A file in a
# subfolder of a layer is held to that layer, which the rejection names
# (the fourth field; the including folder when absent).
set(cases
  "ui|app|rejected"
  "elements|ui|rejected"
  "ui|dialogs|rejected"
  "app|dialogs|accepted"
  "dialogs|app|rejected"
  "dialogs|ui|accepted"
  "ui|elements|accepted"
  "elements|publish|accepted"
  "publish|elements|rejected"
  "app|core|accepted"
  "model|render/wx|rejected"
  "model/page|publish|rejected|model"
  "publish|model/page|accepted"
  "ui|render/wx|accepted"
  "tests/elements|ui|rejected"
  "tests/app|dialogs|accepted")

set(failures "")
set(number 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  list(GET parts 2 verdict)
  set(named "${from}")
  list(LENGTH parts fields)
  if(fields GREATER 3)
    list(GET parts 3 named)
  endif()
  math(EXPR number "${number} + 1")
  set(root "${WORK}/case${number}")
  file(REMOVE_RECURSE "${root}")
  if(from MATCHES "^tests/")
    set(includer "${root}/${from}/PlantedTest.cpp")
  else()
    set(includer "${root}/editor/${from}/Planted.h")
  endif()
  file(WRITE "${root}/editor/${to}/Target.h" "#pragma once\n")
  file(WRITE "${includer}" "#pragma once\n\n#include \"${to}/Target.h\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  file(RELATIVE_PATH shown "${root}" "${includer}")
  if(verdict STREQUAL "rejected")
    if(result EQUAL 0)
      list(APPEND failures "${from} including ${to} was accepted")
    elseif(NOT output MATCHES "${shown}:3: ${named} may not include \"${to}/Target.h\"")
      list(APPEND failures "${from} including ${to} was rejected without naming the include:\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND failures "${from} including ${to} was rejected:\n${output}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The layer check judged wrongly:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "The layer check judged all ${count} planted includes rightly")
