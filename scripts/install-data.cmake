# Puts the files of data/ into a program folder: cmake -DSOURCE=<data> -DDEST=<folder> -P install-data.cmake
# Every file is copied, except that the default settings file goes in only where the folder has no
# settings file yet: a user's settings are never replaced.
if(NOT SOURCE OR NOT DEST)
  message(FATAL_ERROR "install-data.cmake needs -DSOURCE=<data folder> -DDEST=<program folder>")
endif()
# Relative folders are taken from the folder cmake runs in.
get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)
get_filename_component(DEST "${DEST}" ABSOLUTE)
set(SETTINGS_FILE Tarnovista.cfg)
file(MAKE_DIRECTORY ${DEST})
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry ${entries})
  if(entry STREQUAL SETTINGS_FILE)
    if(NOT EXISTS ${DEST}/${SETTINGS_FILE})
      file(COPY ${SOURCE}/${entry} DESTINATION ${DEST})
    endif()
  else()
    file(COPY ${SOURCE}/${entry} DESTINATION ${DEST})
  endif()
endforeach()
