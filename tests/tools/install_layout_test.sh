#!/usr/bin/env bash
# `cmake --install` into a fresh prefix gives the desktop layout: the bundle in a folder of its own, the
# launcher on PATH that starts the program inside it, a valid menu entry, the icons and the library file type.
#   install_layout_test.sh <build folder> <with-program|without-program>
set -euo pipefail
build=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_file() { [ -f "$1" ] || fail "missing $1"; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; exit 1; }

bundle="$prefix/lib/kz500-librarian"
app="$bundle/KZ-500 Librarian.app"
for file in "$app/Info.plist" "$app/Resources/App.icns" \
            "$app/Resources/English.lproj/Localized.rsrc" "$app/Resources/Japanese.lproj/Localized.rsrc" \
            "$bundle/Script/InitialData.mql" \
            "$bundle/Manual/KZ-500LibrarianManualE.pdf" "$bundle/Manual/KZ-500LibrarianManualJ.pdf"; do
  check_file "$file"
done
# Nothing lands loose at the top of the prefix.
top=$(cd "$prefix" && ls | tr '\n' ' ')
[ "$top" = "bin lib share " ] || fail "the prefix holds: $top"
[ "$(cd "$prefix/lib" && ls)" = "kz500-librarian" ] || fail "lib holds: $(ls "$prefix/lib")"
if [ "$program" = with-program ]; then
  [ -x "$app/KZ-500 Librarian" ] || fail "the program is not in the bundle"
fi

# The menu entry.
entry="$prefix/share/applications/kz500-librarian.desktop"
check_file "$entry"
desktop-file-validate "$entry" || fail "desktop-file-validate: $entry"
grep -qx "Exec=$prefix/bin/kz500-librarian %F" "$entry" || fail "Exec: $(grep ^Exec "$entry")"
grep -qx 'Icon=kz500-librarian' "$entry" || fail "Icon"
grep -qx 'Categories=Audio;AudioVideo;Midi;' "$entry" || fail "Categories"
grep -qx 'MimeType=application/x-kz500-library;' "$entry" || fail "MimeType"

# The icons in the hicolor theme, each a PNG of its size.
for size in 16 32 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/kz500-librarian.png"
  check_file "$icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
  width=$(od -An -j16 -N4 -tu1 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  [ "$width" = "$size" ] || fail "$icon is $width wide"
done

# The library file type: by name and by the signature, in the database the install brought up to date.
check_file "$prefix/share/mime/packages/kz500-librarian.xml"
check_file "$prefix/share/mime/application/x-kz500-library.xml"
grep -q 'application/x-kz500-library:\*\.mql' "$prefix/share/mime/globs2" || fail "no glob *.mql"
grep -aq 'MQLLibrarianFile0001' "$prefix/share/mime/magic" || fail "no magic"

# The launcher starts the program inside the installed bundle with its arguments, also through a link.
launcher="$prefix/bin/kz500-librarian"
[ -x "$launcher" ] || fail "the launcher is not executable"
printf '#!/bin/sh\nprintf "%%s|" "$0" "$@"\n' > "$app/KZ-500 Librarian"
chmod +x "$app/KZ-500 Librarian"
mkdir "$work/elsewhere"
ln -s "$launcher" "$work/elsewhere/kz500-librarian"
for started in "$launcher" "$work/elsewhere/kz500-librarian"; do
  got=$(cd / && "$started" "one two.mql" "three.mql")
  expected="$prefix/bin/../lib/kz500-librarian/KZ-500 Librarian.app/KZ-500 Librarian|one two.mql|three.mql|"
  [ "$got" = "$expected" ] || fail "the launcher ran: $got"
done

# Staged for a package: everything below DESTDIR, the entry naming the final place.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr > "$work/stage.log" || { cat "$work/stage.log"; exit 1; }
check_file "$stage/usr/lib/kz500-librarian/KZ-500 Librarian.app/Info.plist"
grep -qx 'Exec=/usr/bin/kz500-librarian %F' "$stage/usr/share/applications/kz500-librarian.desktop" || fail "staged Exec"
[ ! -e "$stage/usr/share/mime/mime.cache" ] || fail "the staged install updated the MIME database"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed" >&2
  exit 1
fi
echo "install layout: all checks passed"
