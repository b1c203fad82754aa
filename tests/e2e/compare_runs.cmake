# Checks that two builds' end-to-end runs wrote the same files: every case
# folder under ACTUAL holds exactly the files of the same case folder under
# REFERENCE, and each file equals its counterpart byte for byte (transcripts,
# state JSON, saved scenarios, the exchange files the module wrote, and the
# copied world that the runs left as it was). Called by CTest as
#   cmake -DREFERENCE=<native build>/e2e -DACTUAL=<this build>/e2e -P compare_runs.cmake
# Line ends count: a transcript written with "\r\n" differs.

cmake_minimum_required(VERSION 3.25)

foreach(var REFERENCE ACTUAL)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "compare_runs.cmake: ${var} folder \"${${var}}\" is missing; "
                        "run that build's e2e tests first")
  endif()
endforeach()

file(GLOB cases RELATIVE "${ACTUAL}" "${ACTUAL}/*")
set(problems "")
set(compared 0)
foreach(case IN LISTS cases)
  if(NOT IS_DIRECTORY "${ACTUAL}/${case}")
    continue()
  endif()
  if(NOT IS_DIRECTORY "${REFERENCE}/${case}")
    list(APPEND problems "${case}: no such case in ${REFERENCE}")
    continue()
  endif()
  file(GLOB_RECURSE mine RELATIVE "${ACTUAL}/${case}" "${ACTUAL}/${case}/*")
  file(GLOB_RECURSE theirs RELATIVE "${REFERENCE}/${case}" "${REFERENCE}/${case}/*")
  list(SORT mine)
  list(SORT theirs)
  foreach(f IN LISTS theirs)
    if(NOT f IN_LIST mine)
      list(APPEND problems "${case}/${f}: written by the reference run only")
    endif()
  endforeach()
  foreach(f IN LISTS mine)
    if(NOT f IN_LIST theirs)
      list(APPEND problems "${case}/${f}: written by this run only")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ACTUAL}/${case}/${f}"
                            "${REFERENCE}/${case}/${f}" RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      list(APPEND problems "${case}/${f}: differs")
    endif()
    math(EXPR compared "${compared} + 1")
  endforeach()
endforeach()

if(compared EQUAL 0 AND NOT problems)
  message(FATAL_ERROR "no e2e case folders under ${ACTUAL}")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "the runs differ from ${REFERENCE}:\n  ${text}")
endif()
message(STATUS "${compared} files equal to the reference run's")
