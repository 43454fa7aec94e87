# Runs the binary with each option and with a wrong one, without a terminal, and checks the
# exit status and what went to each stream, and that the help names where this build keeps
# the scores. cmake -DTUMKINS=<binary> -DVERSION=<version> -DSCORES=<TUMKINS_SCORES>
# [-DEMULATOR=<runner>] -P command_line_run.cmake
set(failures 0)

# run(<case> <status> <stdout regex> <stderr regex> <arguments>...): an empty regex means
# the stream must stay empty.
function(run what status out_pattern err_pattern)
  execute_process(COMMAND ${EMULATOR} ${TUMKINS} ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  set(wrong "")
  if(NOT result STREQUAL status)
    string(APPEND wrong " exit status ${result}, expected ${status};")
  endif()
  foreach(stream out err)
    set(pattern "${${stream}_pattern}")
    if(pattern STREQUAL "" AND NOT "${${stream}}" STREQUAL "")
      string(APPEND wrong " std${stream} should be empty;")
    elseif(NOT pattern STREQUAL "" AND NOT "${${stream}}" MATCHES "${pattern}")
      string(APPEND wrong " std${stream} does not match '${pattern}';")
    endif()
  endforeach()
  if(wrong)
    message("FAIL ${what}:${wrong}\n--- stdout:\n${out}--- stderr:\n${err}---")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  else()
    message("ok   ${what}")
  endif()
endfunction()

string(REPLACE "." "\\." version "${VERSION}")
set(help "^Usage: tumkins .*Keys:.*Escape.*SNAKE\\.SCR")
run("--help" 0 "${help}" "" --help)
run("-h" 0 "${help}" "" -h)
run("--version" 0 "^tumkins ${version}\n$" "" --version)
run("-V" 0 "^tumkins ${version}\n$" "" -V)
run("help wins over the version" 0 "${help}" "" --version --help)
run("wrong option" 2 "" "^tumkins: unrecognized option '--level'\nTry 'tumkins --help' for more information\\.\n$" --level)
run("wrong argument after a good one" 2 "" "^tumkins: unexpected argument 'SNAKE\\.SCR'\n" --help SNAKE.SCR)
# Without a terminal and without options the game refuses to start rather than hang.
run("no options, no terminal" 1 "" "^tumkins: .+")

# The help's lines joined, so that the place reads whole wherever it is wrapped.
if(SCORES STREQUAL "user")
  set(place "SNAKE.SCR in $XDG_DATA_HOME/tumkins/ (by default ~/.local/share/tumkins/)")
elseif(IS_ABSOLUTE "${SCORES}")
  string(REGEX REPLACE "/+$" "" directory "${SCORES}")
  set(place "SNAKE.SCR in ${directory}/, which every player shares")
else()
  set(place "SNAKE.SCR in the current directory")
endif()
execute_process(COMMAND ${EMULATOR} ${TUMKINS} --help OUTPUT_VARIABLE out TIMEOUT 20)
string(REPLACE "\n" " " joined "${out}")
string(FIND "${joined}" "${place}" at)
if(at LESS 0)
  message("FAIL --help names the scores' place: '${place}' not in\n${out}")
  math(EXPR failures "${failures} + 1")
else()
  message("ok   --help names the scores' place")
endif()

if(EXISTS /dev/full)
  execute_process(COMMAND ${EMULATOR} ${TUMKINS} --help OUTPUT_FILE /dev/full
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(result STREQUAL 1 AND err MATCHES "^tumkins: write error")
    message("ok   --help on a full disk")
  else()
    message("FAIL --help on a full disk: exit status ${result}, stderr:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
