#!/usr/bin/env bash
# Renders the icon set from our vector art: make_icons.sh SVG OUT_DIR SIZE... writes OUT_DIR/SIZE.png.
set -euo pipefail
svg=$1 out=$2
shift 2
mkdir -p "$out"
for size in "$@"; do
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$out/$size.png.tmp"
  mv "$out/$size.png.tmp" "$out/$size.png"
done
