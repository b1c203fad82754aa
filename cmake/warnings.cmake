# Warnings are errors, in the words of the compiler at hand: /W4 /WX for the
# compilers that take the Windows SDK's command line (cl, clang-cl), -Wall
# -Wextra -Werror for GCC and Clang.
if(MSVC OR CMAKE_CXX_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
  add_compile_options(/W4 /WX)
  # The module bounds every copy and read itself (snprintf with the field's
  # size, counted reads); the runtime's own bounded variants of fopen, sscanf
  # and the like exist on that runtime only, and its warning for the portable
  # calls would stop the build.
  add_compile_definitions(_CRT_SECURE_NO_WARNINGS)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Werror)
  if(MINGW)
    # Where `long` has 32 bits, a value that fits it elsewhere may not:
    # narrowing conversions are errors in the Windows build (the code is kept
    # clean of them).
    add_compile_options(-Wconversion)
  endif()
else()
  message(WARNING "No warning flags known for ${CMAKE_CXX_COMPILER_ID}: warnings stay warnings")
endif()
