# Installs like a Linux game: bin/haulage, its libraries in lib/haulage with a relative run
# path, the data in share/haulage, a desktop entry and a hicolor icon. A Debian package comes
# from the same rules (cpack -G DEB in the build folder).
include(GNUInstallDirs)

# A build folder runs where it stands: share/haulage beside bin/ leads to the source tree's
# data, just as an installed copy finds its own.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/share)
if(NOT EXISTS ${PROJECT_BINARY_DIR}/share/haulage)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/share/haulage SYMBOLIC)
endif()

set(HAULAGE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/haulage)
file(RELATIVE_PATH _bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/haulage)
set(HAULAGE_EXE_RPATH "$ORIGIN/${_bin_to_lib}")

function(haulage_install_layer target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION ${HAULAGE_INSTALL_LIBDIR} COMPONENT game)
endfunction()

function(haulage_install_game)
  set_target_properties(haulage PROPERTIES INSTALL_RPATH "${HAULAGE_EXE_RPATH}")
  install(TARGETS haulage RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  foreach(layer haulage_engine haulage_packages haulage_game haulage_scenes)
    haulage_install_layer(${layer})
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/haulage COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/haulage.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/haulage.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
  foreach(size 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/install/haulage-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME haulage.png COMPONENT game)
  endforeach()

  set(CPACK_PACKAGE_NAME haulage)
  set(CPACK_PACKAGE_VENDOR "Haulage developers")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Truck-driving game: haulage career, drift races and parking courses")
  set(CPACK_PACKAGE_CONTACT "Haulage developers <haulage@localhost>")
  set(CPACK_COMPONENTS_ALL game)
  set(CPACK_DEB_COMPONENT_INSTALL OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_STRIP_FILES ON)
  # The libraries' own dependencies are read off the binaries; the font is loaded by path
  # and OpenGL is opened at run time (SDL, libepoxy), so those two are named here.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
  include(CPack)
endfunction()
