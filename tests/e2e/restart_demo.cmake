# Restart equivalence of a scripted run: the run straight to UNTIL, against
# the same run saved at SAVE_AT, loaded by a fresh vorkel-sim and driven on
# by the rest of its script to UNTIL. Called by CTest as
#   cmake -DSIM=<vorkel-sim> -DWORLD=<sample world> -DSCRIPT=<script>
#         -DSCENARIO=<name> -DSAVE_AT=<t> -DUNTIL=<T> -DWORK=<fresh folder>
#         [-DEMULATOR=<command>] -P restart_demo.cmake
# EMULATOR runs vorkel-sim through it (Wine for the Windows build).
#
# The script is split at SAVE_AT: its commands before it drive the first half,
# the others the second (so SAVE_AT should be a step boundary where no
# command falls: a command at the end time takes one step past it).
#
# Compared, as docs/world.md ("What a saved scenario does not keep") says:
# - the transcript after SAVE_AT, without its hud lines: the HUD message
#   lines' texts and display times are not saved;
# - the state document at UNTIL: the same vessels in the same order, with
#   the same class, status, empty mass, mass, size, meshes (name and
#   visibility), attachment points (id, what is attached) and docks; and the
#   place in the focus vessel's frame, within 1 mm, of every vessel that the
#   saved scenario holds (a unit set down after the reload stands at the
#   release place, whose turn is not saved). The HUD rows are the message
#   lines again, and are not compared.
# The release timer, the autospawn schedule and the airlock scan timer are
# not saved either: choose SAVE_AT where none of them is running (no unit
# waiting aboard, autospawn off, no crew vessel near an airlock), or the
# comparison shows their differences.

cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

foreach(var SIM WORLD SCRIPT SCENARIO SAVE_AT UNTIL WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "restart_demo.cmake needs -D${var}=...")
  endif()
endforeach()

# Runs vorkel-sim with `args` in `dir`; its standard output goes to `out`.
function(run_sim dir out)
  execute_process(COMMAND ${EMULATOR} "${SIM}" ${ARGN}
                  WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE text
                  ERROR_VARIABLE err)
  file(WRITE "${out}" "${text}")
  if(NOT status STREQUAL "0")
    message("---- ${SIM} ${ARGN}\n---- transcript\n${text}\n---- standard error\n${err}")
    message(FATAL_ERROR "vorkel-sim exited with status ${status}")
  endif()
endfunction()

# Writes the commands of SCRIPT before SAVE_AT to `head`, the others to `tail`.
function(split_script head tail)
  file(STRINGS "${SCRIPT}" lines)
  set(before "")
  set(after "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*([0-9.]+)[ \t]")
      message(FATAL_ERROR "${SCRIPT}: cannot read the time of \"${line}\"")
    endif()
    if(CMAKE_MATCH_1 LESS SAVE_AT)
      string(APPEND before "${line}\n")
    else()
      string(APPEND after "${line}\n")
    endif()
  endforeach()
  file(WRITE "${head}" "${before}")
  file(WRITE "${tail}" "${after}")
endfunction()

# The transcript lines after SAVE_AT, without the hud lines.
function(compared_transcript file out)
  file(STRINGS "${file}" lines)
  set(kept "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9.]+) ([a-z]+)" AND CMAKE_MATCH_1 GREATER SAVE_AT
       AND NOT CMAKE_MATCH_2 STREQUAL "hud")
      string(APPEND kept "${line}\n")
    endif()
  endforeach()
  set(${out} "${kept}" PARENT_SCOPE)
endfunction()

# A number of the state document in micrometres, as an integer (exponent
# forms, written only for magnitudes far from a metre, count as 0 below 1).
function(micrometres number out)
  if(number MATCHES "[eE]-")
    set(${out} 0 PARENT_SCOPE)
    return()
  endif()
  if(NOT number MATCHES "^(-?)([0-9]+)(\\.([0-9]*))?$")
    message(FATAL_ERROR "unexpected number ${number}")
  endif()
  set(sign "${CMAKE_MATCH_1}")
  set(whole "${CMAKE_MATCH_2}")
  string(SUBSTRING "${CMAKE_MATCH_4}000000" 0 6 fraction)
  string(REGEX REPLACE "^0+([0-9])" "\\1" fraction "${fraction}")
  math(EXPR value "${sign}(${whole} * 1000000 + ${fraction})")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Appends "<what>: <a> | <b>" to the caller's `diffs` when the two texts
# differ. A function, not a macro: a macro would read the backslashes of
# class names as escapes.
function(compare what a b)
  if(NOT "${a}" STREQUAL "${b}")
    set(diffs "${diffs}  ${what}: ${a} | ${b}\n" PARENT_SCOPE)
  endif()
endfunction()

# Compares the parts listed above of the two state documents; `saved` names
# the vessels of the saved scenario.
function(compare_states straight restarted saved out)
  file(READ "${straight}" a)
  file(READ "${restarted}" b)
  set(diffs "")
  foreach(key time focus debug)
    string(JSON va GET "${a}" ${key})
    string(JSON vb GET "${b}" ${key})
    compare("${key}" "${va}" "${vb}")
  endforeach()
  string(JSON na LENGTH "${a}" vessels)
  string(JSON nb LENGTH "${b}" vessels)
  compare("vessels" "${na}" "${nb}")
  if(na GREATER nb)
    set(na ${nb})
  endif()
  if(na EQUAL 0)
    set(${out} "${diffs}" PARENT_SCOPE)
    return()
  endif()
  math(EXPR last "${na} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${a}" vessels ${i} name)
    string(JSON other GET "${b}" vessels ${i} name)
    compare("vessel ${i}" "${name}" "${other}")
    foreach(key class status emptyMass mass size)
      string(JSON va GET "${a}" vessels ${i} ${key})
      string(JSON vb GET "${b}" vessels ${i} ${key})
      compare("${name} ${key}" "${va}" "${vb}")
    endforeach()
    foreach(list meshes attachments docks)
      string(JSON ma LENGTH "${a}" vessels ${i} ${list})
      string(JSON mb LENGTH "${b}" vessels ${i} ${list})
      compare("${name} ${list}" "${ma}" "${mb}")
      if(NOT ma EQUAL mb OR ma EQUAL 0)
        continue()
      endif()
      math(EXPR mlast "${ma} - 1")
      if(list STREQUAL "meshes")
        set(fields index name visibility)
      elseif(list STREQUAL "attachments")
        set(fields toParent id attached)
      else()
        set(fields index docked dockedPort)
      endif()
      foreach(k RANGE ${mlast})
        foreach(field IN LISTS fields)
          string(JSON va GET "${a}" vessels ${i} ${list} ${k} ${field})
          string(JSON vb GET "${b}" vessels ${i} ${list} ${k} ${field})
          compare("${name} ${list} ${k} ${field}" "${va}" "${vb}")
        endforeach()
      endforeach()
    endforeach()
    if("${name}" IN_LIST saved)
      foreach(axis 0 1 2)
        string(JSON va GET "${a}" vessels ${i} positionInFocusFrame ${axis})
        string(JSON vb GET "${b}" vessels ${i} positionInFocusFrame ${axis})
        micrometres("${va}" ua)
        micrometres("${vb}" ub)
        math(EXPR d "${ua} - ${ub}")
        if(d GREATER 1000 OR d LESS -1000)
          string(APPEND diffs "  ${name} place ${axis}: ${va} | ${vb}\n")
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} "${diffs}" PARENT_SCOPE)
endfunction()

# The names of the vessel blocks of a saved scenario.
function(saved_vessels scenario out)
  file(STRINGS "${scenario}" lines REGEX "^[^ \t:]+:[^ \t]+$")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":.*" "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
foreach(run straight restarted)
  file(MAKE_DIRECTORY "${WORK}/${run}")
  file(COPY "${WORLD}/" DESTINATION "${WORK}/${run}")
endforeach()
split_script("${WORK}/head.script" "${WORK}/tail.script")

set(straight "${WORK}/straight")
set(restarted "${WORK}/restarted")
# Saved by a path relative to the run's folder, so that the transcript line
# that names it is the same in every build folder.
set(saved "${restarted}/Scenarios/Restart.scn")
run_sim("${straight}" "${WORK}/straight.txt" run "${SCENARIO}" --world "${straight}"
        --script "${SCRIPT}" --until "${UNTIL}" --state "${WORK}/straight.json")
run_sim("${restarted}" "${WORK}/first-half.txt" run "${SCENARIO}" --world "${restarted}"
        --script "${WORK}/head.script" --until "${SAVE_AT}" --save Scenarios/Restart.scn)
run_sim("${restarted}" "${WORK}/second-half.txt" run "${saved}" --world "${restarted}"
        --script "${WORK}/tail.script" --until "${UNTIL}" --state "${WORK}/restarted.json")

compared_transcript("${WORK}/straight.txt" expected)
compared_transcript("${WORK}/second-half.txt" found)
if(NOT expected STREQUAL found)
  message("---- straight run after ${SAVE_AT}, without hud lines\n${expected}")
  message("---- restarted run after ${SAVE_AT}, without hud lines\n${found}")
  message(FATAL_ERROR "the transcripts after ${SAVE_AT} differ")
endif()

saved_vessels("${saved}" names)
compare_states("${WORK}/straight.json" "${WORK}/restarted.json" "${names}" diffs)
if(NOT diffs STREQUAL "")
  message(FATAL_ERROR "the states at ${UNTIL} differ (straight | restarted):\n${diffs}")
endif()
