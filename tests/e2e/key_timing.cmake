# A unit made by `20 key 7` is set down at 30.00 at every step length that
# divides 10 s: the key runs at the boundary 20, before the clock moves, and
# the unit is due ten whole seconds after that boundary's whole second.
# Called by CTest as
#   cmake -DSIM=<vorkel-sim> -DWORLD=<sample world> -DSTEP=<s> -DWORK=<folder>
#         [-DEMULATOR=<command>] -P key_timing.cmake
# EMULATOR runs vorkel-sim through it (Wine for the Windows build).

foreach(var SIM WORLD STEP WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "key_timing.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${WORLD}/" DESTINATION "${WORK}")
# Demo's tank fills at 0.5 % a second: two mines before 20 s make rock for a
# unit at any step length up to 10 s.
file(WRITE "${WORK}/case.script" "18 key 6\n19 key 6\n20 key 7\n")
execute_process(COMMAND ${EMULATOR} "${SIM}" run Demo --world "${WORK}" --script "${WORK}/case.script"
                        --until 35 --step "${STEP}"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(WRITE "${WORK}/transcript.txt" "${out}")
set(problems "")
if(NOT status STREQUAL "0")
  string(APPEND problems "vorkel-sim exited with status ${status}: ${err}\n")
endif()
foreach(line "20.00 key Miner1 7 taken" "30.00 create CARG01 UCGO\\Cargos\\CargoRock landed")
  string(FIND "${out}" "\n${line}\n" at)
  if(at EQUAL -1)
    string(APPEND problems "missing \"${line}\"\n")
  endif()
endforeach()
# Set down once, at 30.00 only.
string(REGEX MATCHALL "[0-9.]+ create CARG01 " creations "${out}")
list(LENGTH creations count)
if(NOT count EQUAL 1)
  string(APPEND problems "CARG01 created ${count} times\n")
endif()
if(NOT problems STREQUAL "")
  message("---- transcript at a step of ${STEP} s\n${out}")
  message(FATAL_ERROR "${problems}")
endif()
