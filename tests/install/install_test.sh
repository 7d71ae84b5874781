#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR), then runs the installed program from another
# working folder: it must find its assets beside itself and never open anything in the source tree.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
# Outside the build tree: a program inside it may fall back to the source tree's assets.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/runstrike-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

root="$tmp/install-root"
mkdir -p "$root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
app=io.runstrike.Runstrike

for f in bin/runstrike share/runstrike/build.json share/applications/$app.desktop \
         share/metainfo/$app.metainfo.xml share/icons/hicolor/scalable/apps/$app.svg share/man/man6/runstrike.6.gz; do
  [ -e "$usr/$f" ] || fail "missing $f"
done
for size in 48 64 128 256 512; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
  [ -s "$png" ] || fail "missing ${size}px icon"
  # PNG header: width and height are big-endian at bytes 16 and 20.
  w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "$w" = "$size" ] || fail "${size}px icon is ${w}px wide"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$usr/share/applications/$app.desktop"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net --explain "$usr/share/metainfo/$app.metainfo.xml" >/dev/null; fi
gzip -dc "$usr/share/man/man6/runstrike.6.gz" | sed 's/\\-/-/g' | grep -q -- '--check-assets' || fail "man page lacks the options"

bin="$usr/bin/runstrike"
cd /
unset RS_ASSETS
"$bin" --version | grep -Eq '^runstrike [0-9.]+ \(commit [0-9a-f]{7,}(-dirty)?\)$' || fail "--version: $("$bin" --version)"

trace=()
# Where ptrace is allowed, record every file the program opens.
if command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null; then
  trace=(env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -s 4096 -e trace=%file -o "$tmp/files.trace")
fi
out=$("${trace[@]}" "$bin" --check-assets 2>&1) || fail "--check-assets failed: $out"
[ "$out" = "assets: all good" ] || fail "--check-assets said: $out"
summary=$("$bin" --headless --scene 1 --autoplay --seed 1 --data-dir "$tmp/data" 2>/dev/null) || fail "bot run failed"
echo "$summary" | grep -q '"result":"finished"' || fail "bot run did not finish: $summary"
if [ ${#trace[@]} -gt 0 ]; then
  "${trace[@]}" "$bin" --headless --scene 1 --frames 120 --data-dir "$tmp/data" >/dev/null 2>&1 || fail "traced run failed"
  # Paths in the source tree other than the test's own folder (and the folders above it).
  bad=$(grep -o '"/[^"]*"' "$tmp/files.trace" | tr -d '"' | sort -u | while read -r p; do
          case "$p" in "$tmp"|"$tmp"/*) continue ;; esac
          case "$tmp/" in "$p"/*) continue ;; esac
          case "$p" in "$src"|"$src"/*) echo "$p" ;; esac
        done)
  [ -z "$bad" ] || fail "the installed program opened files in the source tree: $(echo "$bad" | head -3)"
fi

# With its assets gone it says where it looked, exits 3, and never falls back to the source tree.
mv "$usr/share/runstrike" "$usr/share/runstrike.away"
set +e
err=$("$bin" --check-assets 2>&1)
rc=$?
set -e
[ $rc -eq 3 ] || fail "missing assets: exit $rc, expected 3"
echo "$err" | grep -qF "$usr/share/runstrike" || fail "missing assets: message does not name the folder tried: $err"
echo "$err" | grep -qF "$src" && fail "missing assets: the installed program looked in the source tree: $err"
echo "install test: ok"
