# Install rules and the Debian package (scripts/package.sh runs CPack).
include(GNUInstallDirs)

set(pkg ${CMAKE_CURRENT_LIST_DIR})
set(icon_build ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS configsistema configsistema-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/configsistema.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/configsistema.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(ZOP_PACKAGE_MAINTAINER "Desenvolvedores do configsistema <configsistema@example.invalid>"
  CACHE STRING "Maintainer field of the Debian package")

# The manual pages and the changelog, compressed as Debian keeps them (-n:
# no name or time inside, so the package is the same on every build).
function(zop_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_build}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(packaging_outputs)
foreach(page configsistema configsistema-admin)
  zop_gzip(${pkg}/${page}.1 ${icon_build}/${page}.1.gz)
  list(APPEND packaging_outputs ${icon_build}/${page}.1.gz)
  install(FILES ${icon_build}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Debian's policy: the copyright file and the changelog in the package's
# documentation folder.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/configsistema)
configure_file(${pkg}/changelog.in ${icon_build}/changelog @ONLY)
zop_gzip(${icon_build}/changelog ${icon_build}/changelog.gz)
list(APPEND packaging_outputs ${icon_build}/changelog.gz)
install(FILES ${icon_build}/changelog.gz ${pkg}/copyright DESTINATION ${docdir})

# Bitmap icons for menus that do not draw SVG, when rsvg-convert is there
# (scripts/install-deps.sh installs it).
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${icon_build}/${size}x${size}/configsistema.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_build}/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${pkg}/configsistema.svg
      DEPENDS ${pkg}/configsistema.svg
      VERBATIM)
    list(APPEND packaging_outputs ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(STATUS "rsvg-convert not found: the package gets the SVG icon only")
endif()
add_custom_target(packaging_files ALL DEPENDS ${packaging_outputs})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME configsistema)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "configsistema")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuração do sistema de vendas e retaguarda")
# Lines of the long description kept under 80 columns, as Debian asks.
set(CPACK_PACKAGE_DESCRIPTION "Define onde fica o banco de dados do sistema, como o terminal vende,
os documentos fiscais (NF-e, NFC-e), o PIX, a balança, as etiquetas, as
compras e as impressoras. Traz também o comando configsistema-admin, que cria
o banco de dados de uma loja nova e o seu primeiro operador.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZOP_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Dependencies come from what the binaries link (dpkg-shlibdeps). Qt loads
# its database drivers as plugins and its translations as files, which no
# binary links: those alone are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n")
# No maintainer scripts: installing and removing never touch the users'
# working folders or databases.
include(CPack)
