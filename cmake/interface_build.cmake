# The module alone, built against another host's interface: the header folder
# VORKEL_INTERFACE_INCLUDE in place of host/ and the library
# VORKEL_INTERFACE_LIBRARY (an import library on Windows) in place of the
# simulated host's. This is how a simulator built by another compiler gets a
# module of its own ABI (see the README, "A module for your simulator").
#
# The target vorkelhost then stands for that interface: the module's code
# links it as it links the simulated host otherwise. Nothing of sim/ or app/
# is built; the module's own shared code (base/) goes into the module as in
# every build.

foreach(var VORKEL_INTERFACE_INCLUDE VORKEL_INTERFACE_LIBRARY)
  if("${${var}}" STREQUAL "")
    message(FATAL_ERROR "${var} is needed too: a module built against another interface needs "
                        "both its header folder and its library")
  endif()
endforeach()
if(NOT EXISTS "${VORKEL_INTERFACE_INCLUDE}/api.h")
  message(FATAL_ERROR "VORKEL_INTERFACE_INCLUDE: no api.h in \"${VORKEL_INTERFACE_INCLUDE}\"")
endif()
if(NOT EXISTS "${VORKEL_INTERFACE_LIBRARY}")
  message(FATAL_ERROR "VORKEL_INTERFACE_LIBRARY: no file \"${VORKEL_INTERFACE_LIBRARY}\"")
endif()
set(VORKEL_BUILD_TOOLS OFF CACHE BOOL "" FORCE)
# With the compilers of the Windows SDK's command line, the C runtime goes
# into the module, as the MinGW build links its own: the module then needs no
# runtime DLL of a version the simulator may not ship.
set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")

# The module's sources include "host/api.h" and "host/platform.h". A folder
# of this build takes host/'s place: its api.h (and platform.h, when the
# interface has one) lead to the interface's. It comes before the source tree
# on every include path of the module's code, so the project's own host/
# headers are never reached.
set(VORKEL_INTERFACE_STAGE ${CMAKE_BINARY_DIR}/interface)
file(REMOVE_RECURSE ${VORKEL_INTERFACE_STAGE})
foreach(header api.h platform.h)
  set(target ${CMAKE_SOURCE_DIR}/host/${header})
  if(EXISTS "${VORKEL_INTERFACE_INCLUDE}/${header}")
    set(target ${VORKEL_INTERFACE_INCLUDE}/${header})
  endif()
  file(TO_CMAKE_PATH "${target}" target)
  file(WRITE ${VORKEL_INTERFACE_STAGE}/host/${header}
       "// Made by the build: host/${header} of this build is ${target}.\n"
       "#include \"${target}\"\n")
endforeach()
set(module_includes ${VORKEL_INTERFACE_STAGE} ${CMAKE_SOURCE_DIR})
set_property(TARGET vorkel_base PROPERTY INCLUDE_DIRECTORIES ${module_includes})
set_property(TARGET vorkel_base PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${module_includes})

add_library(vorkelhost INTERFACE)
target_include_directories(vorkelhost INTERFACE ${module_includes})
target_link_libraries(vorkelhost INTERFACE "${VORKEL_INTERFACE_LIBRARY}")
