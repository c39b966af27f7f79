# CMake toolchain of the browser build: Debian's emscripten, used offline, and the static libraries
# that scripts/web-deps built from Debian's sources into ROKET_WEB_PREFIX.
#
#   cmake -S . -B build-web/game -DCMAKE_TOOLCHAIN_FILE=web/Toolchain.cmake \
#         -DROKET_WEB_PREFIX=build-web/deps/prefix          (make web does all of it)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# try_compile projects read the toolchain again in a folder of their own: hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ROKET_WEB_PREFIX)
if(NOT ROKET_WEB_PREFIX AND DEFINED ENV{ROKET_WEB_PREFIX})
  set(ROKET_WEB_PREFIX "$ENV{ROKET_WEB_PREFIX}")
endif()
if(NOT ROKET_WEB_PREFIX)
  message(FATAL_ERROR "ROKET_WEB_PREFIX must name the libraries built by scripts/web-deps")
endif()
get_filename_component(ROKET_WEB_PREFIX "${ROKET_WEB_PREFIX}" ABSOLUTE)
set(ROKET_WEB_PREFIX "${ROKET_WEB_PREFIX}" CACHE PATH "Libraries of the browser build")

# Find packages, headers and libraries there and in emscripten's own sysroot, never on the host.
list(APPEND CMAKE_FIND_ROOT_PATH "${ROKET_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${ROKET_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${ROKET_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The compiler needs the same environment as at configure time (its cache in the build folder,
# Debian's node modules), also when the build is started without web/emenv.sh.
get_filename_component(_roket_web_build "${ROKET_WEB_PREFIX}/../.." ABSOLUTE)
set(_roket_web_env env "EM_CACHE=${_roket_web_build}/emcache" "NODE_PATH=/usr/share/nodejs"
  "EMSDK_PYTHON=/usr/bin/python3")
set(CMAKE_C_COMPILER_LAUNCHER ${_roket_web_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_roket_web_env})
set(CMAKE_C_LINKER_LAUNCHER ${_roket_web_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_roket_web_env})
