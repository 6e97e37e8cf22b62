# Installs the game and the Kelto command in the layout that
# platform/install/install_layout.h reads, and packs them as a Debian package
# with CPack: ./scripts/package builds it.
if(EMSCRIPTEN)
  return()
endif()
set(TF_PACKAGE_DIR "${PROJECT_SOURCE_DIR}/tools/package")
set(TF_PACKAGE_OUT "${CMAKE_BINARY_DIR}/package")

# Manual pages and the changelog go in compressed, as Debian expects; -n keeps
# the output the same from build to build.
configure_file("${TF_PACKAGE_DIR}/tarnfell.6" "${TF_PACKAGE_OUT}/tarnfell.6" @ONLY)
configure_file("${TF_PACKAGE_DIR}/kelto.1" "${TF_PACKAGE_OUT}/kelto.1" @ONLY)
configure_file("${TF_PACKAGE_DIR}/changelog.in" "${TF_PACKAGE_OUT}/changelog" @ONLY)
set(tf_gzipped)
foreach(file tarnfell.6 kelto.1 changelog)
  add_custom_command(OUTPUT "${TF_PACKAGE_OUT}/${file}.gz"
    COMMAND gzip -9 -n -c "${TF_PACKAGE_OUT}/${file}" > "${TF_PACKAGE_OUT}/${file}.gz"
    DEPENDS "${TF_PACKAGE_OUT}/${file}")
  list(APPEND tf_gzipped "${TF_PACKAGE_OUT}/${file}.gz")
endforeach()
add_custom_target(package_files ALL DEPENDS ${tf_gzipped})

install(TARGETS tarnfell kelto RUNTIME DESTINATION bin COMPONENT game)
install(TARGETS tarnfell_desktop tarnfell_loopback tarnfell_keccak LIBRARY DESTINATION lib/tarnfell COMPONENT game)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION share/tarnfell COMPONENT game)
install(FILES "${TF_PACKAGE_DIR}/tarnfell.desktop" DESTINATION share/applications COMPONENT game)
install(FILES "${TF_PACKAGE_DIR}/tarnfell.svg" DESTINATION share/icons/hicolor/scalable/apps COMPONENT game)
install(FILES "${TF_PACKAGE_OUT}/tarnfell.6.gz" DESTINATION share/man/man6 COMPONENT game)
install(FILES "${TF_PACKAGE_OUT}/kelto.1.gz" DESTINATION share/man/man1 COMPONENT game)
install(FILES "${TF_PACKAGE_DIR}/copyright" "${TF_PACKAGE_OUT}/changelog.gz"
  DESTINATION share/doc/tarnfell COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The Tarnfell developers")
set(CPACK_PACKAGE_CONTACT "The Tarnfell developers <dev@tarnfell.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game kelto_runtime kelto_dev)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME tarnfell)
set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section for programs in /usr/games, and the
# programs live in bin/ like the SDK's tools.
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents the lines after the first itself.
set(CPACK_DEBIAN_GAME_DESCRIPTION "mobile-style 3D shooting game
Tarnfell puts the player at the gun of a moving vehicle while the world
scrolls past. Dragging aims; holding a finger zooms and fires. Boats and
aircraft arrive in waves and fire missiles; coins buy upgrades and won levels
unlock more guns. It plays in a window, or headless with its autopilot.
.
The package also holds kelto, the command-line tool of the Kelto identity
and digital-asset SDK that the game uses.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds what the programs and modules link; these are opened at
# run time: the font, libcurl at the first web request, and libGL, which SDL
# loads for the window.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4, libgl1")

# The Kelto library (cmake/KeltoLibrary.cmake): its runtime and its
# development files.
set(CPACK_DEBIAN_KELTO_RUNTIME_PACKAGE_NAME libkelto1)
set(CPACK_DEBIAN_KELTO_RUNTIME_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_KELTO_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_KELTO_RUNTIME_DESCRIPTION "Kelto identity and digital-asset SDK - shared library
Kelto logs a player in with a signed id token, reads the player's avatar
and item tokens from the asset contracts, decodes their DNA into records,
and reads and adds the assets' legacy records.
.
This package holds the shared library, its loadable modules and its data,
the default DNA filters among them.")
# libcurl is opened at the first web request.
set(CPACK_DEBIAN_KELTO_RUNTIME_PACKAGE_DEPENDS "libcurl4")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_KELTO_RUNTIME_PACKAGE_CONTROL_EXTRA "${CMAKE_BINARY_DIR}/package/kelto/triggers")
set(CPACK_DEBIAN_KELTO_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_KELTO_DEV_PACKAGE_NAME libkelto-dev)
set(CPACK_DEBIAN_KELTO_DEV_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_KELTO_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_KELTO_DEV_DESCRIPTION "Kelto identity and digital-asset SDK - development files
Kelto logs a player in with a signed id token, reads the player's avatar
and item tokens from the asset contracts, decodes their DNA into records,
and reads and adds the assets' legacy records.
.
This package holds the headers (one umbrella header, kelto/kelto.h), the
CMake package (find_package(Kelto)), the pkg-config file and the static
library.")
# The headers need only the standard library; the static library links
# against these.
set(CPACK_DEBIAN_KELTO_DEV_PACKAGE_DEPENDS
  "libkelto1 (= ${PROJECT_VERSION}), libspdlog-dev, libfmt-dev, libsqlite3-dev, libssl-dev, libsecp256k1-dev, libsodium-dev, libpng-dev")
include(CPack)
