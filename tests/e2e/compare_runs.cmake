# Checks that two builds' end-to-end runs wrote the same files: each case
# folder named in CASES holds, under ACTUAL, exactly the files of the same
# case folder under REFERENCE, and each file equals its counterpart byte for
# byte (transcripts, state JSON, saved scenarios, the exchange files the
# module wrote, and the copied world that the runs left as it was). Called by
# CTest, after every case has run, as
#   cmake -DREFERENCE=<native build>/e2e -DACTUAL=<this build>/e2e
#         -DCASES=<case>,<case>,... -P compare_runs.cmake
# Line ends count: a transcript written with "\r\n" differs.
#
# A case of CASES whose folder is missing on either side fails the check, so
# that a case that did not run cannot pass by comparing nothing. A folder of
# no case of CASES (the native build's terminal screen, a case since
# removed) is named and left out.

cmake_minimum_required(VERSION 3.25)

foreach(var REFERENCE ACTUAL CASES)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "compare_runs.cmake needs -D${var}=...")
  endif()
endforeach()
foreach(var REFERENCE ACTUAL)
  if(NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "compare_runs.cmake: ${var} folder \"${${var}}\" is missing; "
                        "run that build's e2e tests first")
  endif()
endforeach()
string(REPLACE "," ";" cases "${CASES}")

# The case folders directly under `root`.
function(case_folders root out)
  file(GLOB entries RELATIVE "${root}" "${root}/*")
  set(folders "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY "${root}/${e}")
      list(APPEND folders "${e}")
    endif()
  endforeach()
  set(${out} "${folders}" PARENT_SCOPE)
endfunction()

set(problems "")
set(compared 0)

case_folders("${ACTUAL}" mineCases)
case_folders("${REFERENCE}" theirCases)
set(notCompared "")
foreach(case IN LISTS theirCases mineCases)
  if(NOT case IN_LIST cases AND NOT case IN_LIST notCompared)
    list(APPEND notCompared "${case}")
  endif()
endforeach()

foreach(case IN LISTS cases)
  if(NOT IS_DIRECTORY "${ACTUAL}/${case}")
    list(APPEND problems "${case}: not written by this run (no folder ${ACTUAL}/${case})")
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
    # Compared in this process: a program started per file costs more than
    # the comparison, above all beside a run of emulated programs.
    file(SHA256 "${ACTUAL}/${case}/${f}" mineHash)
    file(SHA256 "${REFERENCE}/${case}/${f}" theirHash)
    file(SIZE "${ACTUAL}/${case}/${f}" mineSize)
    file(SIZE "${REFERENCE}/${case}/${f}" theirSize)
    if(NOT mineHash STREQUAL theirHash OR NOT mineSize EQUAL theirSize)
      list(APPEND problems "${case}/${f}: differs")
    endif()
    math(EXPR compared "${compared} + 1")
  endforeach()
endforeach()

if(notCompared)
  list(JOIN notCompared ", " text)
  message(STATUS "not compared, no case of this build: ${text}")
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "the runs differ from ${REFERENCE}:\n  ${text}")
endif()
list(LENGTH cases caseCount)
message(STATUS "${compared} files of ${caseCount} cases equal to the reference run's")
