#!/usr/bin/env bash
# Photographs every page of the wizard in both text sets under Wine on the current X
# display: runs the showcase program and, for each page it reports, crops the window
# out of the screen with ImageMagick's import. With "languages", pages 1 and 3 of every
# language, with the long product name, as <tag>-page1.png and <tag>-page3.png.
# Usage: screenshots.sh SHOWCASE.exe OUTDIR [languages]
set -euo pipefail
showcase=$1
out=$2
mode=${3:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "screenshots: no X display" >&2
  exit 77
fi
. "$root/scripts/wine-env.sh"
mkdir -p "$out"
rm -f "$out"/*-page*.png

coproc SHOW { wine "$showcase" $mode 2>/dev/null; }
taken=0
while read -r word name left top right bottom <&"${SHOW[0]}"; do
  case "$word" in
    READY)
      import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$out/$name.png"
      taken=$((taken + 1))
      echo next >&"${SHOW[1]}"
      ;;
    WRONG) echo "screenshots: $name $left $top $right" >&2 ;;
    DONE) break ;;
  esac
done
wait "$SHOW_PID" || { echo "screenshots: the showcase failed" >&2; exit 1; }

# Eight pictures of the window's size (thirty of the languages), each with more than a
# handful of colours.
expected=8
[ "$mode" != languages ] || expected=30
[ "$taken" -eq "$expected" ] || { echo "screenshots: $taken of $expected pages" >&2; exit 1; }
for f in "$out"/*-page*.png; do
  colours=$(identify -format '%k' "$f")
  [ "$colours" -gt 16 ] || { echo "screenshots: $f looks empty" >&2; exit 1; }
done
# Each page differs from the one before it: a Next that did nothing shows up here.
differs() {
  # compare: 0 for the same picture, 1 for different ones, 2 when it cannot compare.
  local rc=0
  compare -metric AE "$1" "$2" null: 2>/dev/null || rc=$?
  case $rc in
    1) ;;
    0) echo "screenshots: $2 shows the same as $1" >&2; exit 1 ;;
    *) echo "screenshots: cannot compare $1 with $2" >&2; exit 1 ;;
  esac
}
if [ "$mode" = languages ]; then
  for first in "$out"/*-page1.png; do
    differs "$first" "${first%-page1.png}-page3.png"
  done
else
  for set in chinese english; do
    for page in 2 3 4; do
      differs "$out/$set-page$((page - 1)).png" "$out/$set-page$page.png"
    done
  done
fi
echo "screenshots: $taken pages in $out"
