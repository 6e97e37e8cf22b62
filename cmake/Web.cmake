# The browser build (emcmake, Emscripten's toolchain file): the libraries
# come from the folder scripts/web-deps builds (TARNFELL_WASM_PREFIX), the
# header-only ones from the system's include folder, each on its own.
if(NOT TARNFELL_WASM_PREFIX)
  message(FATAL_ERROR "the web build needs TARNFELL_WASM_PREFIX, the folder scripts/web-deps prints")
endif()
set(TARNFELL_WEB ON)
list(APPEND CMAKE_FIND_ROOT_PATH "${TARNFELL_WASM_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${TARNFELL_WASM_PREFIX}")

# The same floating-point operations as the desktop build: no contraction
# into fused multiply-adds, no fast math. Exceptions are caught, as natively.
add_compile_options(-ffp-contract=off -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine
  "SHELL:-include ${PROJECT_SOURCE_DIR}/platform/engine/std_compat.h")
add_link_options(-fexceptions -mtail-call)

# find_package of the header-only packages answers from cmake/web.
foreach(pkg nlohmann_json CLI11 spdlog Boost)
  set(${pkg}_DIR "${PROJECT_SOURCE_DIR}/cmake/web" CACHE PATH "" FORCE)
endforeach()
set(TARNFELL_WEB_HEADERS "${TARNFELL_WASM_PREFIX}/header-only")

# One imported library per static archive of the prefix.
function(tf_web_library name)
  cmake_parse_arguments(A "" "" "ARCHIVES;INCLUDES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(a ${A_ARCHIVES})
    list(APPEND files "${TARNFELL_WASM_PREFIX}/lib/lib${a}.a")
  endforeach()
  set(includes "")
  foreach(i ${A_INCLUDES})
    list(APPEND includes "${TARNFELL_WASM_PREFIX}/include${i}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files};${A_LINK}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()
tf_web_library(tf_web_sdl2 ARCHIVES SDL2_ttf SDL2_mixer SDL2 freetype png16 z INCLUDES /SDL2 / LINK -sUSE_WEBGL2=1 -sMAX_WEBGL_VERSION=2)
tf_web_library(tf_web_bullet ARCHIVES BulletDynamics BulletCollision LinearMath INCLUDES /bullet)
tf_web_library(tf_web_recast ARCHIVES DetourCrowd Detour Recast INCLUDES /recastnavigation)
tf_web_library(tf_web_sqlite ARCHIVES sqlite3 INCLUDES /)
tf_web_library(tf_web_sodium ARCHIVES sodium INCLUDES /)
tf_web_library(tf_web_png ARCHIVES png16 z INCLUDES /)
tf_web_library(tf_web_openssl ARCHIVES crypto INCLUDES /)
tf_web_library(tf_web_secp256k1 ARCHIVES secp256k1 INCLUDES /)
tf_web_library(tf_web_cryptopp ARCHIVES cryptopp INCLUDES /)
include_directories(SYSTEM "${TARNFELL_WEB_HEADERS}")
