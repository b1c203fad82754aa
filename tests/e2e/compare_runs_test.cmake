# The comparison of two builds' e2e folders (compare_runs.cmake) on small
# made-up folders: it passes only when every case it is given was written by
# both runs with the same files, and names what differs. Called by CTest as
#   cmake -DWORK=<fresh folder> -P compare_runs_test.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED WORK)
  message(FATAL_ERROR "compare_runs_test.cmake needs -DWORK=...")
endif()
get_filename_component(here "${CMAKE_CURRENT_LIST_FILE}" DIRECTORY)

# Two runs of the cases a and b (each a transcript and a saved scenario) and a
# folder of the terminal screen that only the reference build has.
function(make_runs)
  file(REMOVE_RECURSE "${WORK}")
  foreach(side reference actual)
    foreach(case a b)
      file(WRITE "${WORK}/${side}/${case}/transcript.txt" "10.00 key Miner1 7 taken\n")
      file(WRITE "${WORK}/${side}/${case}/Scenarios/Out.scn" "BEGIN_SHIPS\nEND_SHIPS\n")
    endforeach()
  endforeach()
  file(WRITE "${WORK}/reference/screen/screen.txt" "HUD\n")
endfunction()

# Runs the comparison over cases `list`; sets `status` and `output`.
function(compare list)
  execute_process(COMMAND ${CMAKE_COMMAND} -DREFERENCE=${WORK}/reference -DACTUAL=${WORK}/actual
                          -DCASES=${list} -P ${here}/compare_runs.cmake
                  RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(status "${s}" PARENT_SCOPE)
  set(output "${o}${e}" PARENT_SCOPE)
endfunction()

set(failures "")
# Each case: what is done to the two runs ("+" between changes), the cases
# compared, whether the comparison must pass, and a text its output must hold.
foreach(row
        "same|a,b|pass|4 files of 2 cases equal"
        "same|a,b|pass|not compared, no case of this build: screen"
        "remove actual/b|a,b|fail|b: not written by this run"
        "remove actual/a+remove actual/b|a,b|fail|a: not written by this run"
        "remove reference/b|a,b|fail|b: no such case in"
        "write actual/a/transcript.txt|a,b|fail|a/transcript.txt: differs"
        "write actual/b/config/UMmutmp.cfg|a,b|fail|b/config/UMmutmp.cfg: written by this run only"
        "remove actual/a/Scenarios/Out.scn|a,b|fail|a/Scenarios/Out.scn: written by the reference run only"
        "remove actual/b|a|pass|2 files of 1 cases equal")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 changes)
  list(GET fields 1 list)
  list(GET fields 2 expected)
  list(GET fields 3 text)
  make_runs()
  string(REPLACE "+" ";" changes "${changes}")
  foreach(change IN LISTS changes)
    if(change MATCHES "^remove (.*)")
      file(REMOVE_RECURSE "${WORK}/${CMAKE_MATCH_1}")
    elseif(change MATCHES "^write (.*)")
      file(WRITE "${WORK}/${CMAKE_MATCH_1}" "10.00 key Miner1 7 ignored\r\n")
    endif()
  endforeach()
  compare("${list}")
  if(expected STREQUAL "pass" AND NOT status EQUAL 0)
    string(APPEND failures "[${row}] failed:\n${output}\n")
  elseif(expected STREQUAL "fail" AND status EQUAL 0)
    string(APPEND failures "[${row}] passed:\n${output}\n")
  endif()
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    string(APPEND failures "[${row}] does not say \"${text}\":\n${output}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
