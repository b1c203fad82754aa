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

set(VORKEL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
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
