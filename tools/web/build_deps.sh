#!/usr/bin/env bash
# Builds the libraries the web toolchain does not carry (SDL2, Bullet, SQLite) for WebAssembly, from
# Debian's source packages of the very versions the desktop build links, into PREFIX.
# Header-only libraries (glm, nlohmann-json, fmt, spdlog, CLI11, stb, tinygltf) are linked in from
# the Debian -dev packages. Each library is rebuilt only when its Debian version changes.
# Usage: build_deps.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
work="$prefix/src"
mkdir -p "$prefix/include" "$prefix/lib" "$work"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo

# apt-get source needs deb-src lines; add them beside the deb lines if there are none.
ensure_deb_src() {
  if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  echo >&2 "web: adding deb-src beside the deb lines in /etc/apt/sources.list.d/debian.sources (apt-get source needs them)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $SUDO sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    grep -hE '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee -a /etc/apt/sources.list >/dev/null
  fi
  $SUDO apt-get update -qq >&2
}

# The source version of the installed -dev package, e.g. 2.26.5+dfsg-1.
native_version() { dpkg-query -W -f='${source:Version}' "$1"; }

# fetch SOURCE_PACKAGE VERSION: unpacks the Debian source (patches applied) and prints its folder.
fetch() {
  local pkg=$1 ver=$2 dir="$work/$1-$2"
  if [ ! -d "$dir" ]; then
    ensure_deb_src
    local tmp="$work/.fetch-$pkg"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -qq "$pkg=$ver" >/dev/null 2>&1) || {
      echo "web: apt-get source $pkg=$ver failed" >&2
      exit 1
    }
    mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

stamp_ok() { [ -f "$prefix/.$1.stamp" ] && [ "$(cat "$prefix/.$1.stamp")" = "$2" ]; }
stamp() { echo "$2" > "$prefix/.$1.stamp"; }
jobs=$(nproc)

ver=$(native_version libsdl2-dev)
if ! stamp_ok sdl2 "$ver"; then
  echo "web: building SDL2 $ver"
  src=$(fetch libsdl2 "$ver")
  emcmake cmake -S "$src" -B "$work/sdl2-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >/dev/null
  cmake --build "$work/sdl2-build" -j "$jobs" >/dev/null
  cmake --install "$work/sdl2-build" >/dev/null
  stamp sdl2 "$ver"
fi

ver=$(native_version libbullet-dev)
if ! stamp_ok bullet "$ver"; then
  echo "web: building Bullet $ver"
  src=$(fetch bullet "$ver")
  emcmake cmake -S "$src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF >/dev/null
  cmake --build "$work/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  cmake --install "$work/bullet-build" >/dev/null 2>&1 || true  # targets not built above are absent
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$work/bullet-build" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$prefix/lib/"
  stamp bullet "$ver"
fi

ver=$(native_version libsqlite3-dev)
if ! stamp_ok sqlite3 "$ver"; then
  echo "web: building SQLite $ver"
  src=$(fetch sqlite3 "$ver")
  if [ ! -f "$src/sqlite3.c" ]; then
    # The amalgamation is made by the host's tools (tclsh), then compiled for the web.
    (cd "$src" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
  fi
  emcc -O2 -c "$src/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$src/sqlite3.h" "$prefix/include/"
  stamp sqlite3 "$ver"
fi

# Header-only libraries, the same files the desktop build compiles against.
for h in glm nlohmann fmt spdlog CLI stb tiny_gltf.h; do
  [ -e "/usr/include/$h" ] || { echo "web: /usr/include/$h missing (scripts/deps installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
echo "web: libraries ready in $prefix"
