# The ZIP package for Windows sysops (cpack in a build made with
# cmake/mingw-w64-x86_64.cmake): quendrax.exe with the example quendrax.cfg
# beside it, as the program expects, the example logs and configurations,
# and the README and the configuration guide as text files with CR LF line
# ends, which every Windows editor shows. Unpacked into a folder of the BBS,
# it runs from there.
install(TARGETS quendrax RUNTIME DESTINATION .)
install(FILES quendrax.cfg DESTINATION .)
install(DIRECTORY examples/ DESTINATION examples)

foreach(doc README.md docs/configuration.md)
  get_filename_component(name ${doc} NAME_WE)
  file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${doc} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/${doc})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
# The files themselves at the top of the ZIP, to unpack where they belong.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
