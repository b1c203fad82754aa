# Runs one end-to-end case: a vorkel-sim script on a fresh copy of the sample
# world. Called by CTest as
#   cmake -DSIM=<vorkel-sim> -DWORLD=<sample world> -DSCRIPT=<case.script>
#         -DWORK=<fresh folder> -P run_case.cmake
#
# The script's leading comment lines say what to run:
#   # scenario: NAME   a scenario file next to the script (".scn" optional),
#                      else a name under the world's Scenarios folder (required)
#   # until: S         end time in simulation seconds (optional)
#   # then: FILE       a follow-up script next to this one, run by a second
#                      vorkel-sim in the same WORK folder after the first run
#                      passed; its own header names its scenario, which may be
#                      one that the first run saved (optional), and may name a
#                      follow-up of its own: each run is a new process on the
#                      same world folder, as a user runs them. Follow-up
#                      scripts end in ".then", so that they are no case of
#                      their own.
# Each run's transcript goes to WORK/transcript.txt (the follow-ups' to
# WORK/transcript-then.txt, transcript-then2.txt, ...) and is printed when the
# case fails; its state at the end to WORK/state.json (state-then.json, ...). The case passes when every run
# exits with status 0. -DEMULATOR=<command> runs vorkel-sim through it (Wine
# for a Windows build).

foreach(var SIM WORLD SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
  endif()
endforeach()

# Reads the header of `script` into <prefix>_SCENARIO, _UNTIL and _THEN.
function(read_header script prefix)
  file(STRINGS "${script}" lines LIMIT_COUNT 10)
  set(scenario "")
  set(until "")
  set(then "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#")
      break()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*scenario:[ \t]*([^ \t]+)")
      set(scenario "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*until:[ \t]*([^ \t]+)")
      set(until "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*#[ \t]*then:[ \t]*([^ \t]+)")
      set(then "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(scenario STREQUAL "")
    message(FATAL_ERROR "${script}: the first lines need \"# scenario: NAME\"")
  endif()
  # A scenario file beside the script wins over a name of the world.
  get_filename_component(dir "${script}" DIRECTORY)
  if(EXISTS "${dir}/${scenario}" AND NOT IS_DIRECTORY "${dir}/${scenario}")
    set(scenario "${dir}/${scenario}")
  elseif(EXISTS "${dir}/${scenario}.scn")
    set(scenario "${dir}/${scenario}.scn")
  endif()
  set(${prefix}_SCENARIO "${scenario}" PARENT_SCOPE)
  set(${prefix}_UNTIL "${until}" PARENT_SCOPE)
  set(${prefix}_THEN "${then}" PARENT_SCOPE)
endfunction()

# Runs vorkel-sim on one script; fails the case unless it exits with 0.
function(run_script script transcript state)
  read_header("${script}" case)
  # The state file is named relative to the world folder, where vorkel-sim
  # works, so that no path of this machine reaches what the run writes.
  set(args run "${case_SCENARIO}" --world "${WORK}" --script "${script}" --state "${state}")
  if(NOT case_UNTIL STREQUAL "")
    list(APPEND args --until "${case_UNTIL}")
  endif()
  execute_process(COMMAND ${EMULATOR} "${SIM}" ${args}
                  WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  file(WRITE "${WORK}/${transcript}" "${out}")
  if(NOT status STREQUAL "0")
    message("---- ${SIM} ${args}")
    message("---- transcript (${WORK}/${transcript})\n${out}")
    message("---- standard error\n${err}")
    message(FATAL_ERROR "${script}: vorkel-sim exited with status ${status}")
  endif()
  set(case_THEN "${case_THEN}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${WORLD}/" DESTINATION "${WORK}")

run_script("${SCRIPT}" transcript.txt state.json)
get_filename_component(dir "${SCRIPT}" DIRECTORY)
set(suffix "then")
set(runs 1)
while(NOT case_THEN STREQUAL "")
  math(EXPR runs "${runs} + 1")
  if(runs GREATER 10)
    message(FATAL_ERROR "${SCRIPT}: more than 10 runs in one case (a follow-up that names itself?)")
  endif()
  run_script("${dir}/${case_THEN}" transcript-${suffix}.txt state-${suffix}.json)
  set(suffix "then${runs}")
endwhile()
