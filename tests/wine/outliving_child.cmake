# A Windows program run through the emulator's wrapper (wine-run) hands its
# caller its output and exit status as soon as it ends, even when a process
# started on its behalf lives on: that process must not hold the caller's
# pipe, or CTest and every execute_process wait for it. The program here is
# the system's command interpreter starting a ping of the loopback address
# that runs about 12 s; the call must come back well before that. Called by
# CTest as
#   cmake -DEMULATOR=<wine-run> -P outliving_child.cmake

cmake_minimum_required(VERSION 3.25)
if(NOT EMULATOR)
  message(FATAL_ERROR "outliving_child.cmake needs -DEMULATOR=...")
endif()
string(TIMESTAMP began "%s")
execute_process(COMMAND "${EMULATOR}" cmd.exe /c "echo started& start /b ping -n 13 127.0.0.1 >nul"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
string(TIMESTAMP ended "%s")
math(EXPR seconds "${ended} - ${began}")
if(NOT status EQUAL 0 OR NOT out MATCHES "started")
  message(FATAL_ERROR "the program failed (status ${status}): ${out}${err}")
endif()
if(seconds GREATER 6)
  message(FATAL_ERROR "the call came back after ${seconds} s, when its child ended, not its program")
endif()
message(STATUS "back after ${seconds} s, the child still running")
