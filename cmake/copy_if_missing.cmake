# Copies SOURCE into the folder DESTINATION unless a file of that name is
# already there, so that a configuration edited beside the built program
# survives the next build. Run with cmake -P.
get_filename_component(name "${SOURCE}" NAME)
if(NOT EXISTS "${DESTINATION}/${name}")
  file(COPY "${SOURCE}" DESTINATION "${DESTINATION}")
endif()
