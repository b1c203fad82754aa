# Cross build for 64-bit Windows with mingw-w64 (Debian: g++-mingw-w64-x86-64).
#   cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVORKEL_BUILD_TOOLS=OFF
# builds bin/libvorkelhost.dll and bin/Vorkel.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORKEL_MINGW_PREFIX x86_64-w64-mingw32)

# The posix thread model gives std::thread and std::mutex; the win32 model of
# older compilers lacks them. Take it when it is installed.
find_program(VORKEL_MINGW_CXX NAMES ${VORKEL_MINGW_PREFIX}-g++-posix ${VORKEL_MINGW_PREFIX}-g++
             REQUIRED)
find_program(VORKEL_MINGW_CC NAMES ${VORKEL_MINGW_PREFIX}-gcc-posix ${VORKEL_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VORKEL_MINGW_CXX})
if(VORKEL_MINGW_CC)
  set(CMAKE_C_COMPILER ${VORKEL_MINGW_CC})
endif()
set(CMAKE_RC_COMPILER ${VORKEL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VORKEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
