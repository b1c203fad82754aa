# GoogleTest for the tests: the installed package of the system, or, where
# there is none for the target (a cross build), built here from the sources
# that Debian's googletest package installs under /usr/src/googletest.
# Either way the targets GTest::gtest, GTest::gtest_main and GTest::gmock exist.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

set(VORKEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
if(NOT EXISTS ${VORKEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "A cross build needs the GoogleTest sources at ${VORKEL_GOOGLETEST_SOURCE} "
                      "(Debian: apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${VORKEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  # Not our code: our warning flags are not its business.
  set_target_properties(${lib} PROPERTIES COMPILE_OPTIONS "")
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
