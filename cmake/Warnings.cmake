# kestrova_warnings(target): the project's warning level for one target.
function(kestrova_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  endif()
  # GCC 12 (Debian 12's, native and MinGW) reports a memcpy of 2^63 bytes
  # inside libstdc++ wherever "text" + std::string is inlined in an optimised
  # build (GCC bug 105329): noise in every build log, no finding. Overlapping
  # copies are still caught at run time by the sanitizer build's tests.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
