# `make package`: a Debian package of the installed files, made by CPack. Its dependencies come
# from dpkg-shlibdeps; the copyright and the gzipped changelog go where Debian's policy wants
# them.
include(GNUInstallDirs)
# The package and `cmake --install` take what was built: `make package` builds only the
# programs, not the tests and benchmarks of the same build folder.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zol developers <zol-developers@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desk accessory: calculator, clock and print spooler")
set(CPACK_PACKAGE_DESCRIPTION
    "A desk accessory for the ZOL desktop, a windowed environment on a small\n\
PC: a Calculator with 18-digit decimal arithmetic, a Clock with the date\n\
and an alarm, and a Print Spooler that prints text files in the background\n\
into files, commands or the system's print queues. Sessions can be\n\
recorded and played back, or run headless from scripts.")
# Opened at first use, so recommended, not required: libcups for a cups: sink, cairo and the
# font for a pdf: sink, libsystemd for desktop notifications.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcups2, libcairo2, fonts-dejavu-core, libsystemd0")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Debian's own files: the copyright and the changelog, beside the font's licence.
set(zol_package_doc ${CMAKE_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${zol_package_doc})
add_custom_command(
  OUTPUT ${zol_package_doc}/changelog.gz
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/data/package/changelog > ${zol_package_doc}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/package/changelog)
add_custom_target(zol_package_doc ALL DEPENDS ${zol_package_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/data/package/copyright ${zol_package_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
