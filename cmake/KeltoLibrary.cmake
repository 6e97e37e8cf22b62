# The Kelto SDK as a library for other programs: libkelto.so.1 and libkelto.a
# made of the SDK's modules and the platform pieces they use, its headers,
# its data in share/kelto, and the CMake and pkg-config files that find it.
# Installed as the components "runtime" (libkelto1) and "development"
# (libkelto-dev); cmake/Package.cmake packs them.
if(EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Every module library sdk_core reaches, and what lies beyond them.
set(kelto_modules)
set(kelto_outside)
function(kelto_walk target)
  get_target_property(deps ${target} LINK_LIBRARIES)
  get_target_property(ideps ${target} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS deps ideps)
    if(NOT dep OR dep MATCHES "NOTFOUND$")
      continue()
    endif()
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
    if(dep MATCHES "^(sdk|platform)_" AND TARGET ${dep})
      list(FIND kelto_modules ${dep} seen)
      if(seen EQUAL -1)
        list(APPEND kelto_modules ${dep})
        set(kelto_modules "${kelto_modules}" PARENT_SCOPE)
        kelto_walk(${dep})
        set(kelto_modules "${kelto_modules}" PARENT_SCOPE)
        set(kelto_outside "${kelto_outside}" PARENT_SCOPE)
      endif()
    else()
      list(APPEND kelto_outside "${dep}")
      list(REMOVE_DUPLICATES kelto_outside)
      set(kelto_outside "${kelto_outside}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
set(kelto_modules sdk_core)
kelto_walk(sdk_core)

# The modules found these in their own folders; their targets are local there.
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(PNG REQUIRED)
find_package(Boost REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TF_SECP256K1 REQUIRED IMPORTED_TARGET libsecp256k1)
pkg_check_modules(TF_SODIUM REQUIRED IMPORTED_TARGET libsodium)

set(kelto_objects)
foreach(m IN LISTS kelto_modules)
  list(APPEND kelto_objects "$<TARGET_OBJECTS:${m}>")
endforeach()

# "kelto" is the command-line tool's name; the exported names are
# Kelto::kelto and Kelto::kelto_static.
add_library(kelto_shared SHARED ${kelto_objects})
add_library(kelto_static STATIC ${kelto_objects})
set_target_properties(kelto_shared PROPERTIES OUTPUT_NAME kelto EXPORT_NAME kelto
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
  LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
set_target_properties(kelto_static PROPERTIES OUTPUT_NAME kelto EXPORT_NAME kelto_static
  ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
# Header-only libraries the objects were compiled with; the installed
# headers need none of them, and the rest stays behind the shared library.
set(kelto_header_deps nlohmann_json::nlohmann_json Boost::headers)
set(kelto_link_deps ${kelto_outside})
list(REMOVE_ITEM kelto_link_deps ${kelto_header_deps})
foreach(lib kelto_shared kelto_static)
  add_dependencies(${lib} ${kelto_modules})
  target_compile_features(${lib} INTERFACE cxx_std_20)
  target_include_directories(${lib} INTERFACE "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
endforeach()
# A sanitizer build's library needs the sanitizers' runtime in every program
# that loads it.
set(KELTO_CONSUMER_LINK_FLAGS "")
if(TARNFELL_SANITIZE)
  set(KELTO_CONSUMER_LINK_FLAGS "-fsanitize=address,undefined")
  target_link_options(kelto_shared INTERFACE ${KELTO_CONSUMER_LINK_FLAGS})
  target_link_options(kelto_static INTERFACE ${KELTO_CONSUMER_LINK_FLAGS})
endif()
target_link_libraries(kelto_shared PRIVATE ${kelto_link_deps})
target_link_options(kelto_shared PRIVATE -Wl,-z,defs)

# ---- Installed: the runtime (libkelto1) and the development files (libkelto-dev)
set(KELTO_PKG_DIR "${PROJECT_SOURCE_DIR}/tools/package/kelto")
set(KELTO_PKG_OUT "${CMAKE_BINARY_DIR}/package/kelto")

# The public headers proper: each needs nothing but the others and the
# standard library.
set(kelto_public_headers analytics.h auth.h color.h convert.h core.h debug.h dna_default_avatar.h dna_default_item.h dna_filter.h dna_record.h enums.h error.h event.h install_prefix.h kelto.h legacy_record.h legacy_service.h services_env.h smart_contract.h user.h)
list(TRANSFORM kelto_public_headers PREPEND "${PROJECT_SOURCE_DIR}/sdk/include/kelto/")
list(APPEND kelto_public_headers "${CMAKE_BINARY_DIR}/sdk/include/kelto/version.h")
install(FILES ${kelto_public_headers} DESTINATION include/kelto COMPONENT kelto_dev)

install(TARGETS kelto_shared EXPORT KeltoTargets
  LIBRARY DESTINATION lib COMPONENT kelto_runtime NAMELINK_COMPONENT kelto_dev)
install(TARGETS kelto_static EXPORT KeltoTargets ARCHIVE DESTINATION lib COMPONENT kelto_dev)
# The library's modules and data, where platform/install looks from it.
install(TARGETS tarnfell_keccak tarnfell_loopback LIBRARY DESTINATION lib/kelto COMPONENT kelto_runtime)
install(DIRECTORY "${TARNFELL_ASSET_DIR}/kelto-common-files" DESTINATION share/kelto COMPONENT kelto_runtime)
install(FILES "${TARNFELL_ASSET_DIR}/HttpResponse.html" "${TARNFELL_ASSET_DIR}/webauth.txt"
  DESTINATION share/kelto COMPONENT kelto_runtime)

# The static library's own dependencies, for a consumer that links it.
set(KELTO_STATIC_LIBS "-lspdlog -lfmt -lsqlite3 -lcrypto -lsecp256k1 -lsodium -lpng -ldl -lpthread")
# Linked into the program, the library cannot find its data beside itself.
target_compile_definitions(kelto_static INTERFACE "$<INSTALL_INTERFACE:KELTO_INSTALL_PREFIX=\"$<INSTALL_PREFIX>\">")
target_link_libraries(kelto_static INTERFACE
  spdlog fmt sqlite3 crypto secp256k1 sodium png ${CMAKE_DL_LIBS} Threads::Threads)
install(EXPORT KeltoTargets NAMESPACE Kelto:: DESTINATION lib/cmake/Kelto COMPONENT kelto_dev)
configure_package_config_file("${KELTO_PKG_DIR}/KeltoConfig.cmake.in" "${KELTO_PKG_OUT}/KeltoConfig.cmake"
  INSTALL_DESTINATION lib/cmake/Kelto)
write_basic_package_version_file("${KELTO_PKG_OUT}/KeltoConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES "${KELTO_PKG_OUT}/KeltoConfig.cmake" "${KELTO_PKG_OUT}/KeltoConfigVersion.cmake"
  DESTINATION lib/cmake/Kelto COMPONENT kelto_dev)
# The prefix is read at install time, so that a staged or packed copy names
# the prefix it lands in; written straight into the destination, since
# installs may run side by side.
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KELTO_STATIC_LIBS \"${KELTO_STATIC_LIBS}\")
  set(KELTO_CONSUMER_LINK_FLAGS \"${KELTO_CONSUMER_LINK_FLAGS}\")
  configure_file(\"${KELTO_PKG_DIR}/kelto.pc.in\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/pkgconfig/kelto.pc\" @ONLY)"
  COMPONENT kelto_dev)

# Each package's copyright and compressed changelog, as Debian wants.
foreach(pkg libkelto1 libkelto-dev)
  set(KELTO_PACKAGE ${pkg})
  configure_file("${KELTO_PKG_DIR}/changelog.in" "${KELTO_PKG_OUT}/${pkg}/changelog" @ONLY)
  add_custom_command(OUTPUT "${KELTO_PKG_OUT}/${pkg}/changelog.gz"
    COMMAND gzip -9 -n -c "${KELTO_PKG_OUT}/${pkg}/changelog" > "${KELTO_PKG_OUT}/${pkg}/changelog.gz"
    DEPENDS "${KELTO_PKG_OUT}/${pkg}/changelog")
  list(APPEND kelto_gzipped "${KELTO_PKG_OUT}/${pkg}/changelog.gz")
endforeach()
add_custom_target(kelto_package_files ALL DEPENDS ${kelto_gzipped})
install(FILES "${KELTO_PKG_DIR}/copyright" "${KELTO_PKG_OUT}/libkelto1/changelog.gz"
  DESTINATION share/doc/libkelto1 COMPONENT kelto_runtime)
install(FILES "${KELTO_PKG_DIR}/copyright" "${KELTO_PKG_OUT}/libkelto-dev/changelog.gz"
  DESTINATION share/doc/libkelto-dev COMPONENT kelto_dev)
# ldconfig runs after the library is installed or removed.
file(WRITE "${KELTO_PKG_OUT}/triggers" "activate-noawait ldconfig\n")

# The build folder mirrors the install for the shared library too.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/lib" "${CMAKE_BINARY_DIR}/share")
file(CREATE_LINK "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" "${CMAKE_BINARY_DIR}/lib/kelto" SYMBOLIC)
file(CREATE_LINK "${TARNFELL_ASSET_DIR}" "${CMAKE_BINARY_DIR}/share/kelto" SYMBOLIC)

# ---- The API reference (docs/Doxyfile.in), from the public headers' doc comments
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(KELTO_DOCS_OUT "${CMAKE_BINARY_DIR}/docs/api")
  set(kelto_docs_headers ${kelto_public_headers})
  list(JOIN kelto_docs_headers " " KELTO_DOCS_INPUT)
  configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${CMAKE_BINARY_DIR}/docs/Doxyfile" @ONLY)
  add_custom_target(docs
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${KELTO_DOCS_OUT}"
    COMMAND Doxygen::doxygen "${CMAKE_BINARY_DIR}/docs/Doxyfile"
    DEPENDS ${kelto_docs_headers} "${PROJECT_SOURCE_DIR}/docs/Doxyfile.in"
    COMMENT "Kelto API reference in ${KELTO_DOCS_OUT}/html"
    VERBATIM)
endif()
