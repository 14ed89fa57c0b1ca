#!/bin/sh
# Makes the two screenshots of the README with the programs themselves, headless:
# SMILE.VEK is loaded from the command line, a few dots are drawn, a Copy is being placed.
# Usage: docs/screenshots.sh [BUILD_DIR]   (default: build)
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$top/docs/sample/SMILE.VEK" "$work/"
cat > "$work/script.txt" <<'SCRIPT'
# draw a short line under the smile in Dot mode, then start a Copy of the left eye
key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
key Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right
key d
key Enter Right Enter Right Enter Right Enter Right Enter Right Enter Right Enter Right Enter Right Enter Right Enter Right Enter
key Esc
key Up Up Up Up Up Up Up Up Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left
key e c
key Right Right Right Right Right Right Down Down Down Down Down Down Enter
key Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
snap shot.png
key Esc
SCRIPT
for prog in yarvo98 yarvovga; do
  (cd "$work" && YARVO_SCRIPT=script.txt "$build/$prog" SMILE.VEK 2>/dev/null) || true
  cp "$work/shot.png" "$top/docs/$prog.png"
  echo "docs/$prog.png"
done
