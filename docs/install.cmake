# `cmake --install`: the programs in bin, the manual pages in share/man/man1, the editors'
# desktop entries in share/applications with their icon in share/icons/hicolor, all under the
# chosen prefix.
include(GNUInstallDirs)

foreach(prog ${YARVO_PROGRAMS} yarvo-convert)
  if(TARGET ${prog})
    install(TARGETS ${prog} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES ${YARVO_MANPAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A desktop entry only for an editor that is built (the window host may be left out), and the
# icon they name with them (made by docs/icon.cmake).
foreach(prog ${YARVO_PROGRAMS})
  if(TARGET ${prog})
    install(FILES ${CMAKE_SOURCE_DIR}/docs/${prog}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    set(yarvo_icon_installed ON)
  endif()
endforeach()
if(yarvo_icon_installed)
  install(FILES ${CMAKE_BINARY_DIR}/generated/yarvo.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
