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
# Header-only libraries that the installed headers include; the rest stays
# behind the shared library.
set(kelto_header_deps nlohmann_json::nlohmann_json Boost::headers)
set(kelto_link_deps ${kelto_outside})
list(REMOVE_ITEM kelto_link_deps ${kelto_header_deps})
foreach(lib kelto_shared kelto_static)
  add_dependencies(${lib} ${kelto_modules})
  target_compile_features(${lib} INTERFACE cxx_std_20)
  # The objects were compiled with these; the headers must see them alike.
  target_compile_definitions(${lib} INTERFACE GLM_FORCE_CTOR_INIT GLM_ENABLE_EXPERIMENTAL)
  target_include_directories(${lib} INTERFACE
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR};${CMAKE_INSTALL_INCLUDEDIR}/kelto/detail>")
  target_link_libraries(${lib} INTERFACE ${kelto_header_deps})
endforeach()
target_link_libraries(kelto_shared PRIVATE ${kelto_link_deps})
target_link_options(kelto_shared PRIVATE -Wl,-z,defs)
