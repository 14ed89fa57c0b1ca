# The Debian package, made by CPack from the install rules (packaging/install.cmake): `make deb`
# builds build/yarvo_VERSION_ARCH.deb. Its dependencies are those of the shared libraries the
# programs link, found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Yarvo maintainers <maintainers@users.noreply.c-seed-cd9b598e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for small monochrome dot patterns")
# The long description as Debian shows it: lines of fewer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Yarvo edits font glyphs, icons and tiles dot by dot: the pattern is
shown enlarged as a grid of cells with an actual-size preview, and blocks of
dots are copied, moved, mirrored, filled and deleted. Patterns are plain .VEK
text files.
.
yarvo98 shows the screen of the NEC PC-9801, yarvovga that of an IBM PC/AT with
VGA. yarvo-convert turns patterns into PBM, XBM, PNG and C headers and back,
and takes BDF and PSF fonts apart into patterns and puts them together again.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
