# Where an installation puts what only Kestrova's own programs use: the
# browser plugin and kestrova-render-page live off PATH, in a folder of the
# program's own (libexec/kestrova; a library folder's direct child would make
# the Debian package call ldconfig for a plugin that is nobody else's). On
# Windows the plugin has a folder of its own beside the programs, where
# windeployqt gathers the run-time, and the helper stays beside the programs
# to find the Qt libraries there. The programs look for both relative to
# their own folder, so an installation can be moved as a whole, and the build
# tree lays them out the same way.
include(GNUInstallDirs)
if(WIN32)
  set(KESTROVA_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_BINDIR}/kestrova)
  set(KESTROVA_HELPER_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
else()
  set(KESTROVA_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kestrova)
  set(KESTROVA_HELPER_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/kestrova)
endif()

# kestrova_dir_from_programs(VAR DIR): DIR relative to the programs' folder.
function(kestrova_dir_from_programs var dir)
  file(RELATIVE_PATH relative /${CMAKE_INSTALL_BINDIR} /${dir})
  if(relative STREQUAL "")
    set(relative .)
  endif()
  set(${var} ${relative} PARENT_SCOPE)
endfunction()
