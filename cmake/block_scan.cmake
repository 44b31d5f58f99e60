# Chooses the file of the block scan's vector code: QUENDRAX_BLOCK_SCAN is
# x86 for the processors whose SSE2, AVX2 and AVX-512 code
# src/input/block_scan_x86.cc holds, generic for every other one (and when
# QUENDRAX_PLAIN_BLOCK_SCAN asks for the plain code). Shared by the root and
# fuzz/CMakeLists.txt.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" QUENDRAX_PROCESSOR)
if(NOT QUENDRAX_PLAIN_BLOCK_SCAN AND
   QUENDRAX_PROCESSOR MATCHES "^(x86_64|amd64|x64|i[3-6]86|x86)$")
  set(QUENDRAX_BLOCK_SCAN x86)
else()
  set(QUENDRAX_BLOCK_SCAN generic)
endif()
message(STATUS "Block scan: ${QUENDRAX_BLOCK_SCAN} "
               "(processor ${CMAKE_SYSTEM_PROCESSOR})")
