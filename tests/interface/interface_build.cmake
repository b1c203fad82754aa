# The module built alone against a host's interface named by the build
# options VORKEL_INTERFACE_INCLUDE and VORKEL_INTERFACE_LIBRARY, with this
# project's own interface passed through them (headers copied to a folder of
# their own, the simulated host's library): the module it makes imports
# nothing but the interface's calls and the system's, and runs the mission in
# the simulated host. An interface folder whose api.h
# cannot be compiled stops that build, so the folder really takes host/'s
# place. Called by CTest as
#   cmake -DSOURCE=<source tree> -DWORK=<fresh folder> -DCXX=<compiler>
#         -DLIBRARY=<host library to link> -DSIM=<vorkel-sim> -DSUFFIX=.so|.dll
#         [-DTOOLCHAIN=<toolchain file>] [-DOBJDUMP=<objdump>] [-DEMULATOR=<command>]
#         -P interface_build.cmake

cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE WORK CXX LIBRARY SIM SUFFIX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "interface_build.cmake needs -D${var}=...")
  endif()
endforeach()

# Configures and builds the module in WORK/<name> against the headers in
# `include`; sets `status` and `output`.
function(build_module name include)
  set(args -S "${SOURCE}" -B "${WORK}/${name}" -G Ninja -DCMAKE_BUILD_TYPE=Release
           "-DCMAKE_CXX_COMPILER=${CXX}" "-DVORKEL_INTERFACE_INCLUDE=${include}"
           "-DVORKEL_INTERFACE_LIBRARY=${LIBRARY}")
  if(TOOLCHAIN)
    list(APPEND args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(s EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/${name}" -j 4
                    RESULT_VARIABLE s OUTPUT_VARIABLE o2 ERROR_VARIABLE e2)
    string(APPEND o "${o2}")
    string(APPEND e "${e2}")
  endif()
  set(status "${s}" PARENT_SCOPE)
  set(output "${o}${e}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
set(problems "")

# This project's interface, from a folder of its own.
file(MAKE_DIRECTORY "${WORK}/interface")
file(COPY "${SOURCE}/host/api.h" "${SOURCE}/host/platform.h" DESTINATION "${WORK}/interface")
build_module(module "${WORK}/interface")
set(module "${WORK}/module/bin/Vorkel${SUFFIX}")
if(NOT status EQUAL 0 OR NOT EXISTS "${module}")
  message(FATAL_ERROR "the module did not build against ${WORK}/interface:\n${output}")
endif()

# Its imports: the interface's calls and the system's, nothing else of the
# host library (scripts/check_module_imports.sh).
if(OBJDUMP)
  set(host libvorkelhost.dll)
else()
  set(host "${LIBRARY}")
endif()
execute_process(COMMAND bash "${SOURCE}/scripts/check_module_imports.sh" "${module}"
                        "${WORK}/interface" "${host}"
                RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
if(NOT s EQUAL 0)
  string(APPEND problems "the module's imports:\n${o}${e}\n")
endif()

# The mission, with this module in the world's Modules folder (the host
# takes a module there before the one beside itself).
file(MAKE_DIRECTORY "${WORK}/world")
file(COPY "${SOURCE}/world/" DESTINATION "${WORK}/world")
file(COPY "${module}" DESTINATION "${WORK}/world/Modules")
execute_process(COMMAND ${CMAKE_COMMAND} "-DSIM=${SIM}" "-DWORLD=${WORK}/world"
                        "-DSCRIPT=${SOURCE}/scripts/mission.script" "-DWORK=${WORK}/mission"
                        "-DEMULATOR=${EMULATOR}" -P "${SOURCE}/tests/e2e/run_case.cmake"
                RESULT_VARIABLE s OUTPUT_VARIABLE o ERROR_VARIABLE e)
if(NOT s EQUAL 0)
  string(APPEND problems "the mission failed with the module built against the interface:\n${o}${e}\n")
endif()

# An interface whose api.h does not compile: the build must stop on it.
file(MAKE_DIRECTORY "${WORK}/broken")
file(WRITE "${WORK}/broken/api.h" "#error the interface of the broken folder\n")
build_module(broken "${WORK}/broken")
string(FIND "${output}" "the interface of the broken folder" said)
if(status EQUAL 0 OR said EQUAL -1)
  string(APPEND problems "a build against ${WORK}/broken did not stop on its api.h:\n${output}\n")
endif()

if(NOT problems STREQUAL "")
  message(FATAL_ERROR "${problems}")
endif()
file(REMOVE_RECURSE "${WORK}")
