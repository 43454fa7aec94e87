# The layers' checker (layers_run.cmake) on a small tree of its own, made afresh in WORK: a
# tree that keeps its rules passes, and each kind of broken rule is named with its place.
# cmake -DWORK=<scratch folder> -DCHECKER=<layers_run.cmake> -P layers_checker_run.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")

file(WRITE "${WORK}/rules.txt" [=[
scan src/**
platforms one two
generated made.h
face = src/low/face.h
src/$platform/** : src/$platform/** !src/$any/** src/low/** generated/made.h  # line 5
src/high/** : src/high/** @face
src/low/** : src/low/**
]=])
function(source path)
  list(JOIN ARGN "\n" text)
  file(WRITE "${WORK}/${path}" "${text}\n")
endfunction()
source(src/low/face.h "#pragma once" "#include <vector>" "#include \"low/inner.h\"")
source(src/low/inner.h "#pragma once")
source(src/high/game.h "#pragma once" "#include \"low/face.h\"")
source(src/high/game.cpp "#include \"game.h\"")
source(src/one/a.h "#pragma once" "#include \"made.h\"" "#include \"low/inner.h\"")
source(src/one/a.cpp "#include \"one/a.h\"")

set(failures 0)
function(check what expected_result expected_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -DRULES=${WORK}/rules.txt -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "\nCMake Error at [^\n]*\n" "\n" err "${err}")
  string(REGEX REPLACE "\n +" "\n" err "${err}")
  string(REGEX REPLACE "[ \n]+$" "" err "${err}")
  if((expected_result EQUAL 0) EQUAL (result EQUAL 0) AND err STREQUAL expected_output)
    message("ok   ${what}")
  else()
    message("FAIL ${what}: exit status ${result}, output:\n${err}\n--- expected:\n${expected_output}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

check("a tree that keeps the rules" 0 "6 includes of 6 files keep the layers' rules")

source(src/high/wrong.cpp "#include \"low/inner.h\"" "#include \"made.h\"")
source(src/low/up.cpp "// angle brackets count for the tree's own headers" "#include <high/game.h>"
       "#include \"missing.h\"")
source(src/two/b.cpp "#include \"low/inner.h\"" "#include \"../one/a.h\"")
source(src/stray.cpp "")
check("each kind of broken rule" 1 [=[
src/high/wrong.cpp:1: includes src/low/inner.h, which src/high/** may not (rules.txt:6)
src/high/wrong.cpp:2: includes generated/made.h, which src/high/** may not (rules.txt:6)
src/low/up.cpp:2: includes src/high/game.h, which src/low/** may not (rules.txt:7)
src/low/up.cpp:3: includes "missing.h", which is neither beside it, under src/ nor generated
src/stray.cpp: no rule of rules.txt says what it may include
src/two/b.cpp:2: includes src/one/a.h, which src/two/** may not (rules.txt:5)
6 includes or files break the layers' rules]=])

if(failures)
  message(FATAL_ERROR "${failures} checks of the layers' checker failed")
endif()
