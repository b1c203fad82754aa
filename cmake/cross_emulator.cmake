# The emulator that runs this build's programs on the build machine: none for
# a native build; for a Windows cross build, Wine when it is installed.
#
# Wine runs every program with a prefix (its emulated Windows installation) of
# this build's own, made at configure time in the build folder, so that runs
# depend on no user's settings. Wine's own messages are silenced
# (WINEDEBUG=-all) and no display is used. VORKEL_EMULATOR holds the command
# (empty when programs run natively); the test discovery and CTest run through
# it.
set(VORKEL_EMULATOR "")
if(NOT CMAKE_CROSSCOMPILING OR NOT WIN32)
  return()
endif()

# wine64 itself, not the launcher script, which prints a note about 32-bit
# Wine on every start.
find_program(VORKEL_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VORKEL_WINE64 NAMES wine64 wine)
if(NOT VORKEL_WINE64)
  # The test programs are still built; their tests are listed only when CTest
  # runs (where it then reports that they cannot be run), not after the build.
  message(STATUS "No Wine: the Windows programs are built but their tests cannot run here")
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  return()
endif()

find_program(VORKEL_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VORKEL_WINESERVER NAMES wineserver REQUIRED)

set(VORKEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
# What the server and the services print, kept out of every program's output.
set(VORKEL_WINE_LOG ${CMAKE_BINARY_DIR}/wine-session.log)
# Seconds a Wine session outlives its last program.
set(VORKEL_WINE_LINGER 30)
# Every program runs in this locale, and so with its code pages (C.UTF-8: the
# ANSI page 1252), unless a test asks for another one.
set(VORKEL_WINE_LOCALE C.UTF-8 CACHE STRING "Unix locale of the programs run under Wine")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
if(NOT EXISTS ${VORKEL_WINE_PREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${VORKEL_WINE_PREFIX}")
  execute_process(COMMAND ${CMAKE_BINARY_DIR}/wine-run --make-prefix RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot make the Wine prefix ${VORKEL_WINE_PREFIX}")
  endif()
endif()
set(VORKEL_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VORKEL_EMULATOR})
