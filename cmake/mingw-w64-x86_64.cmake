# Cross-compiles quendrax.exe for 64-bit Windows with Debian's MinGW-w64:
#   cmake -S . -B build-windows \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The program is linked statically, so that quendrax.exe needs no DLL beside
# it beyond those every Windows system has. The tests run under Wine when
# it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUENDRAX_MINGW_PREFIX x86_64-w64-mingw32)
# Debian builds MinGW-w64's GCC with two thread models; GoogleTest needs
# std::mutex, which GCC 12 has only in the POSIX one.
find_program(CMAKE_C_COMPILER NAMES ${QUENDRAX_MINGW_PREFIX}-gcc-posix
                                    ${QUENDRAX_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUENDRAX_MINGW_PREFIX}-g++-posix
                                      ${QUENDRAX_MINGW_PREFIX}-g++ REQUIRED)
set(CMAKE_RC_COMPILER ${QUENDRAX_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUENDRAX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libgcc, libstdc++ or libwinpthread DLL to ship beside quendrax.exe, nor
# zlib1.dll: libraries found are the static ones (libz.a, not libz.dll.a).
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(QUENDRAX_WINE NAMES wine wine64)
if(QUENDRAX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENDRAX_WINE})
endif()

# GCC 12 warns wrongly about overlapping copies inside std::string's
# concatenation (its bug 105329), which the tests use a lot.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
