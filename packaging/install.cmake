# `cmake --install`: the programs in bin, the manual pages (compressed) in share/man/man1, the
# editors' desktop entries in share/applications with their icon in share/icons/hicolor and the
# .VEK type in share/mime/packages, the
# AppStream description in share/metainfo, and the copyright and change log in share/doc/yarvo,
# all under the chosen prefix. The target yarvo_installable builds all of it, so an install works
# after a build of one program (`make run`) too.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
add_custom_target(yarvo_installable)
# Installing builds nothing of its own: `make install` and `make deb` build yarvo_installable
# first, and CPack's install step (preinstall) would otherwise build everything, the tests and
# benchmarks too.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

foreach(prog ${YARVO_PROGRAMS} yarvo-convert)
  if(TARGET ${prog})
    install(TARGETS ${prog} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    add_dependencies(yarvo_installable ${prog})
  endif()
endforeach()

# Compressed as Debian keeps them: the most, and without the name and time of the original.
find_program(YARVO_GZIP gzip REQUIRED)
set(yarvo_gzipped)
macro(yarvo_gzip source target)
  get_filename_component(yarvo_gzip_dir ${target} DIRECTORY)
  add_custom_command(OUTPUT ${target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${yarvo_gzip_dir}
    COMMAND ${YARVO_GZIP} -9n -c ${source} > ${target}.new
    COMMAND ${CMAKE_COMMAND} -E rename ${target}.new ${target}
    DEPENDS ${source} COMMENT "Compressing ${target}")
  list(APPEND yarvo_gzipped ${target})
endmacro()

set(yarvo_pages)
foreach(page ${YARVO_MANPAGES})
  get_filename_component(name ${page} NAME)
  yarvo_gzip(${page} ${CMAKE_BINARY_DIR}/man/${name}.gz)
  list(APPEND yarvo_pages ${CMAKE_BINARY_DIR}/man/${name}.gz)
endforeach()
install(FILES ${yarvo_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

yarvo_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/generated/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/generated/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(yarvo_gzipped ALL DEPENDS ${yarvo_gzipped})
# The pages are made by their own target first: a page's rule in two targets built side by side
# would run twice at once.
if(TARGET yarvo_manpages)
  add_dependencies(yarvo_gzipped yarvo_manpages)
endif()
add_dependencies(yarvo_installable yarvo_gzipped)

# A desktop entry only for an editor that is built (the window host may be left out), and the
# icon they name and the AppStream description of the editors with them (the icon made by
# packaging/icon.cmake).
foreach(prog ${YARVO_PROGRAMS})
  if(TARGET ${prog})
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/${prog}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    set(yarvo_icon_installed ON)
  endif()
endforeach()
if(yarvo_icon_installed)
  install(FILES ${CMAKE_BINARY_DIR}/generated/yarvo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/org.yarvo.Yarvo.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The .VEK type the desktop entries open, for the shared MIME database (whose own trigger and
  # that of the desktop entries' cache update both after an install or removal).
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/yarvo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()
