#!/usr/bin/env bash
# The installer in every language end to end under Wine (LanguagesTest.cpp), in one fresh
# prefix. Wine takes the user's display language from the locale of the process's own
# Unix side (glibc's, so the locale must be compiled: here into build/locales, LOCPATH),
# and a program started from another keeps the starter's: the test program runs once for
# each user language it lists, under that locale, then once in English to undo the
# installs of those runs. Pages 1 and 3 of each language are photographed into OUT.
# Usage: languages.sh TESTS.exe PREFIX OUT
set -euo pipefail
tests=$1
prefix=$2
out=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  echo "languages: no X display" >&2
  exit 77
fi
case "$prefix" in
  "$root"/build/*) ;;
  *) echo "languages: the prefix must lie below $root/build" >&2; exit 1 ;;
esac
export STP_WINEPREFIX="$prefix"
. "$root/scripts/wine-env.sh"
quiet() { "$@" </dev/null >/dev/null 2>&1; }
started=$SECONDS

# The locales, compiled once (glibc's sources come with the locales package).
if [ ! -d /usr/share/i18n/locales ] || ! command -v localedef >/dev/null; then
  echo "languages: installing locales" >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends locales >/dev/null
fi
export LOCPATH="$root/build/locales"
mkdir -p "$LOCPATH"
compile_locale() {
  [ -e "$LOCPATH/$1.UTF-8/LC_IDENTIFICATION" ] && return
  # -c: glibc's sources draw warnings that would fail the whole locale.
  localedef -c -i "$1" -f UTF-8 "$LOCPATH/$1.UTF-8" >/dev/null 2>&1 || true
  [ -e "$LOCPATH/$1.UTF-8/LC_IDENTIFICATION" ] || { echo "languages: cannot compile the locale $1" >&2; exit 1; }
}
# One language at a time: a locale named by LANG and LC_ALL, LANGUAGE not in the way.
as_user() { local locale=$1; shift; env -u LANGUAGE LANG="$locale.UTF-8" LC_ALL="$locale.UTF-8" "$@"; }

server=
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
quiet wineserver -k || true
trap cleanup EXIT
rm -rf "$prefix"
quiet bash "$root/scripts/wine-prefix.sh"

# The test program asks with C:\stp-e2e-control\shot.request for a photograph: the name
# on its first line, the window's left, top, right and bottom on the next four; it gets
# shot.done, holding the exit code on its first line (run.sh's protocol).
control="$prefix/drive_c/stp-e2e-control"
mkdir -p "$control" "$out"
rm -f "$out"/*.png
serve_requests() {
  set +e
  while kill -0 $$ 2>/dev/null; do
    for request in "$control"/*.request; do
      [ -e "$request" ] || continue
      name=$(basename "$request" .request)
      mapfile -t lines < <(tr -d '\r' <"$request")
      case "$name" in
        shot)
          file="$out/${lines[0]}.png"
          left=${lines[1]} top=${lines[2]} right=${lines[3]} bottom=${lines[4]}
          # A window not drawn yet is a picture of few colours: taken again while it paints,
          # for up to 3 s.
          for _ in $(seq 30); do
            said=$(import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$file" 2>&1)
            rc=$?
            [ $rc -eq 0 ] || break
            if [ "$(identify -format '%k' "$file")" -le 16 ]; then said="$file looks empty"; rc=1; else break; fi
            sleep 0.1
          done ;;
        *) said="unknown request"; rc=2 ;;
      esac
      rm -f "$request"
      printf '%s\n%s\n' "$rc" "$said" >"$control/$name.done.tmp"
      mv "$control/$name.done.tmp" "$control/$name.done"
    done
    sleep 0.1
  done
}
serve_requests </dev/null >/dev/null 2>&1 &
server=$!

# The user languages, as the test program names its cases (Users/InUserLanguage.*/<locale>).
mapfile -t locales < <(wine "$tests" --gtest_list_tests --gtest_filter='Users/InUserLanguage.*' 2>/dev/null |
  tr -d '\r' | sed -n 's|^  [A-Za-z]*/\([A-Za-z_]*\).*|\1|p')
[ ${#locales[@]} -gt 0 ] || { echo "languages: the test program lists no user language" >&2; exit 1; }
for locale in "${locales[@]}" en_US; do compile_locale "$locale"; done
quiet wineserver -w
quiet wineserver -p
quiet wine "$(dirname "$tests")/uidriver.exe" desktop 60 || echo "languages: no desktop after 60 s" >&2
echo "languages: prefix and ${#locales[@]} locales ready after $((SECONDS - started)) s"

status=0
run() {
  local locale=$1 filter=$2 begun=$SECONDS rc=0
  as_user "$locale" wine "$tests" --gtest_filter="$filter" || rc=$?
  echo "languages: $locale ($filter) $([ $rc -eq 0 ] && echo passed || echo "FAILED ($rc)") in $((SECONDS - begun)) s"
  [ $rc -eq 0 ] || status=1
}
for locale in "${locales[@]}"; do run "$locale" "*/$locale"; done
run en_US 'English*'
echo "languages: $(find "$out" -name '*.png' | wc -l) screenshots in $out; $((SECONDS - started)) s in all"
exit $status
