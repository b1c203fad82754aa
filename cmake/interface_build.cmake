# The module alone, built against another host's interface: the header folder
# VORKEL_INTERFACE_INCLUDE in place of host/ and the library
# VORKEL_INTERFACE_LIBRARY (an import library on Windows) in place of the
# simulated host's. This is how a simulator built by another compiler gets a
# module of its own ABI (see the README, "A module for your simulator").
#
# The target vorkelhost then stands for that interface: the module's code
# links it as it links the simulated host otherwise. Nothing of sim/ or app/
# is built. The module's own helpers (the file names, host/platform.cpp) go
# into the module, since no simulator exports them.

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

# The module's sources include "host/api.h" and the other host/ headers. A
# folder of this build takes host/'s place: its api.h (and platform.h, when
# the interface has one) lead to the interface's, the rest to this project's
# module-side headers. It comes before the source tree on the include path,
# so the project's own host/api.h is never reached.
set(VORKEL_INTERFACE_STAGE ${CMAKE_BINARY_DIR}/interface)
file(REMOVE_RECURSE ${VORKEL_INTERFACE_STAGE})
file(GLOB project_headers RELATIVE ${CMAKE_SOURCE_DIR}/host CONFIGURE_DEPENDS host/*.h)
foreach(header ${project_headers})
  set(target ${CMAKE_SOURCE_DIR}/host/${header})
  if(header STREQUAL "api.h" OR (header STREQUAL "platform.h"
                                 AND EXISTS "${VORKEL_INTERFACE_INCLUDE}/platform.h"))
    set(target ${VORKEL_INTERFACE_INCLUDE}/${header})
  endif()
  file(TO_CMAKE_PATH "${target}" target)
  file(WRITE ${VORKEL_INTERFACE_STAGE}/host/${header}
       "// Made by the build: host/${header} of this build is ${target}.\n"
       "#include \"${target}\"\n")
endforeach()

# What every part of the module is compiled with: the staged host/ first,
# and the helpers' declarations without import marks (they are the module's).
add_library(vorkel_interface_headers INTERFACE)
target_include_directories(vorkel_interface_headers BEFORE INTERFACE ${VORKEL_INTERFACE_STAGE})
target_include_directories(vorkel_interface_headers INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_definitions(vorkel_interface_headers INTERFACE VORKEL_HELPERS_IN_MODULE)

add_library(vorkel_module_helpers STATIC host/platform.cpp)
target_link_libraries(vorkel_module_helpers PUBLIC vorkel_interface_headers)
set_target_properties(vorkel_module_helpers PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                       VISIBILITY_INLINES_HIDDEN ON)

add_library(vorkelhost INTERFACE)
target_link_libraries(vorkelhost INTERFACE vorkel_interface_headers vorkel_module_helpers
                                           "${VORKEL_INTERFACE_LIBRARY}")
