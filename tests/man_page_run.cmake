# Renders the man page with man's warnings on: it must render without a single warning.
# Skipped (by its message) where man is not installed. cmake -DPAGE=<tumkins.6> -P ...
find_program(MAN man)
if(NOT MAN)
  message("man is not installed: the man page is not rendered")
  return()
endif()

set(ENV{MANWIDTH} 80)
execute_process(COMMAND ${MAN} --warnings -l ${PAGE}
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man --warnings -l ${PAGE}: exit status ${result}\n${warnings}")
endif()
foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" BUGS "SEE ALSO")
  if(NOT page MATCHES "\n${section}\n")
    message(FATAL_ERROR "the rendered page has no section ${section}:\n${page}")
  endif()
endforeach()
message("${page}")
