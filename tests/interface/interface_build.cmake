# The module built alone against a host's interface named by the build
# options VORKEL_INTERFACE_INCLUDE and VORKEL_INTERFACE_LIBRARY, with this
# project's own interface passed through them (headers copied to a folder of
# their own, the simulated host's library): the module it makes imports
# nothing of its own helpers from the host, exports its three entries, and
# runs the mission in the simulated host. An interface folder whose api.h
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
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}/${name}" -j 2
                    RESULT_VARIABLE s OUTPUT_VARIABLE o2 ERROR_VARIABLE e2)
    string(APPEND o "${o2}")
    string(APPEND e "${e2}")
  endif()
  set(status "${s}" PARENT_SCOPE)
  set(output "${o}${e}" PARENT_SCOPE)
endfunction()

# The symbols that `module` takes from other libraries (ELF: its undefined
# dynamic symbols; PE: the names in its import table), one per list item.
function(imported_names module out)
  if(OBJDUMP)
    execute_process(COMMAND "${OBJDUMP}" -p "${module}" OUTPUT_VARIABLE text RESULT_VARIABLE s)
    # Rows of an import table: "\t<address>\t <hint> <name>".
    string(REGEX MATCHALL "\n\t[0-9a-f]+[ \t]+[0-9]+ +[A-Za-z_][A-Za-z0-9_@?$]*" rows "${text}")
    set(names "")
    foreach(row IN LISTS rows)
      string(REGEX REPLACE ".* " "" name "${row}")
      list(APPEND names "${name}")
    endforeach()
  else()
    execute_process(COMMAND nm -D --undefined-only "${module}" OUTPUT_VARIABLE text RESULT_VARIABLE s)
    string(REGEX MATCHALL "U [^\n]+" rows "${text}")
    set(names "")
    foreach(row IN LISTS rows)
      string(REGEX REPLACE "^U ([^@ ]+).*" "\\1" name "${row}")
      list(APPEND names "${name}")
    endforeach()
  endif()
  if(NOT s EQUAL 0)
    message(FATAL_ERROR "cannot read the imports of ${module}")
  endif()
  set(${out} "${names}" PARENT_SCOPE)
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

imported_names("${module}" imports)
if(NOT imports)
  string(APPEND problems "no imports read from ${module}\n")
endif()
foreach(helper HostOpenFile HostRemoveFile HostResolvePath HostSetFileFaultHook)
  if(helper IN_LIST imports)
    string(APPEND problems "the module imports its own helper ${helper}\n")
  endif()
endforeach()
foreach(needed TextOutA FindFirstFileA)
  if(NOT needed IN_LIST imports)
    string(APPEND problems "the module does not import ${needed}: were its imports read?\n")
  endif()
endforeach()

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
