# Sourced by the browser build's scripts: Debian's emscripten, used offline, with a cache of its own
# in the build folder (the system's cache is read-only for a normal user, and nothing may be built or
# fetched into it). Expects ROKET_WEB_BUILD to name the build folder.
: "${ROKET_WEB_BUILD:?ROKET_WEB_BUILD must name the web build folder}"

# Debian's emscripten ships its system libraries prebuilt and its config freezes the cache, so
# nothing is ever compiled or downloaded into it; the cache here only links to that sysroot.
export EM_CACHE="$ROKET_WEB_BUILD/emcache"
if [ ! -e "$EM_CACHE/sysroot" ]; then
    mkdir -p "$EM_CACHE"
    ln -sfn /usr/share/emscripten/cache/sysroot "$EM_CACHE/sysroot"
    cp /usr/share/emscripten/cache/sysroot_install.stamp "$EM_CACHE/" 2>/dev/null || true
fi
# The optimiser is a node script needing Debian's acorn, which a node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
export ROKET_WEB_PREFIX="$ROKET_WEB_BUILD/deps/prefix"
# emcmake and emconfigure hand this to pkg-config.
export EM_PKG_CONFIG_PATH="$ROKET_WEB_PREFIX/lib/pkgconfig"
# emcc is a Python program: Debian's Python, whatever else is first on the PATH.
export EMSDK_PYTHON=/usr/bin/python3
