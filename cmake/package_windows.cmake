# The ZIP package for Windows sysops (cpack in a build made with
# cmake/mingw-w64-x86_64.cmake): quendrax.exe with the example configuration
# beside it as quendrax.cfg.example, so that unpacking a newer ZIP over the
# BBS folder never replaces the sysop's edited quendrax.cfg; the example
# logs and configurations; a short guide for the sysop (README.txt) and the
# configuration guide as text files with CR LF line ends, which every
# Windows editor shows. Unpacked into a folder of the BBS, it runs from
# there once the example is copied to quendrax.cfg.
install(TARGETS quendrax RUNTIME DESTINATION .)
install(FILES quendrax.cfg DESTINATION . RENAME quendrax.cfg.example)
install(DIRECTORY examples/ DESTINATION examples)

foreach(doc packaging/README-windows.txt docs/configuration.md)
  get_filename_component(name ${doc} NAME_WE)
  if(name STREQUAL "README-windows")
    set(name README)
  endif()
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
