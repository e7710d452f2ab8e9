#!/usr/bin/env bash
# The installed launcher (desktop/tarnovista-launcher as the build configures it) in a planted
# installation whose program only prints its program folder: a user without a program folder gets
# one seeded from the installed folder; settings and reports the user holds are kept; a newer
# language file or manual replaces the user's copy; a settings file that cannot be read stays;
# TARNOVISTA_HOME names another folder.
set -uo pipefail
launcher="$(realpath "${1:?usage: launcher_test.sh path/to/configured/launcher}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

mkdir -p "$work/prefix/bin" "$work/prefix/lib/tarnovista" "$work/user"
cp "$launcher" "$work/prefix/bin/tarnovista"
installed="$work/prefix/lib/tarnovista"
printf '#!/bin/sh\necho "home=$TARNOVISTA_HOME"\n' >"$installed/tarnovista"
chmod +x "$installed/tarnovista" "$work/prefix/bin/tarnovista"
for name in Tarnovista.cfg Lang_00.lng basics.uni r0001 Tarnovista_00.pdf; do
    echo "installed $name" >"$installed/$name"
done
touch -d '2026-01-01' "$installed"/*

run() { env -i HOME="$work/user" PATH=/usr/bin:/bin "$@"; }
home="$work/user/.local/share/tarnovista"

# A first start: the folder is made and seeded; the program runs with it.
out=$(run "$work/prefix/bin/tarnovista") || fail "first start ended with an error"
[ "$out" = "home=$home" ] || fail "first start: program folder '$out'"
for name in Tarnovista.cfg Lang_00.lng basics.uni r0001 Tarnovista_00.pdf; do
    [ "$(cat "$home/$name" 2>/dev/null)" = "installed $name" ] || fail "first start: $name not seeded"
done
[ -e "$home/tarnovista" ] && fail "the program itself was copied into the user's folder"

# The user's own files stay; a newer installed language file and manual replace the old copies; a
# file the user lacks comes back.
echo "mine" >"$home/Tarnovista.cfg"
echo "mine" >"$home/r0001"
echo "my language" >"$home/Lang_05.lng"
rm "$home/basics.uni"
echo "updated Lang_00.lng" >"$installed/Lang_00.lng"
echo "updated Tarnovista_00.pdf" >"$installed/Tarnovista_00.pdf"
echo "updated Tarnovista.cfg" >"$installed/Tarnovista.cfg"
touch -d '2030-01-01' "$installed"/*
run "$work/prefix/bin/tarnovista" >/dev/null || fail "second start ended with an error"
[ "$(cat "$home/Tarnovista.cfg")" = mine ] || fail "the user's settings were replaced"
[ "$(cat "$home/r0001")" = mine ] || fail "the user's report template was replaced"
[ "$(cat "$home/Lang_05.lng")" = "my language" ] || fail "the user's language file was touched"
[ "$(cat "$home/Lang_00.lng")" = "updated Lang_00.lng" ] || fail "the newer language file did not replace"
[ "$(cat "$home/Tarnovista_00.pdf")" = "updated Tarnovista_00.pdf" ] || fail "the newer manual did not replace"
[ "$(cat "$home/basics.uni" 2>/dev/null)" = "installed basics.uni" ] || fail "a missing file was not seeded"

# A settings file of nothing but blanks and line breaks holds none of the user's settings: it is
# seeded as a missing one is, on a first start as on a later one; one with a setting stays.
for blankText in '' ' \r\n\n\t '; do
    rm -rf "$work/blank"
    mkdir -p "$work/blank"
    printf "$blankText" >"$work/blank/Tarnovista.cfg"
    run TARNOVISTA_HOME="$work/blank" "$work/prefix/bin/tarnovista" >/dev/null || fail "a start over an empty settings file failed"
    [ "$(cat "$work/blank/Tarnovista.cfg")" = "updated Tarnovista.cfg" ] || fail "an empty settings file ('$blankText') was kept"
done
printf ' 1|\n' >"$work/blank/Tarnovista.cfg"
run TARNOVISTA_HOME="$work/blank" "$work/prefix/bin/tarnovista" >/dev/null || fail "a start over a short settings file failed"
[ "$(cat "$work/blank/Tarnovista.cfg")" = " 1|" ] || fail "a settings file with a setting was replaced"

# A settings file the user cannot read is the user's all the same: it is left as it is (a test run by
# root runs the launcher as the user "nobody", for whom root's reading rights do not count).
as_user=()
owner=$(id -u)
if [ "$owner" -eq 0 ]; then
    owner=65534
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$work" "$work/prefix" "$work/prefix/bin" "$installed"
fi
mkdir -p "$work/unreadable"
printf 'my settings|\r\n' >"$work/unreadable/Tarnovista.cfg"
chown "$owner" "$work/unreadable" "$work/unreadable/Tarnovista.cfg"
chmod 200 "$work/unreadable/Tarnovista.cfg"
run TARNOVISTA_HOME="$work/unreadable" "${as_user[@]}" "$work/prefix/bin/tarnovista" >/dev/null ||
    fail "a start over an unreadable settings file failed"
[ "$(od -c "$work/unreadable/Tarnovista.cfg")" = "$(printf 'my settings|\r\n' | od -c)" ] ||
    fail "an unreadable settings file was replaced"
[ -e "$work/unreadable/Lang_00.lng" ] || fail "the folder of an unreadable settings file was not seeded"

# TARNOVISTA_HOME, or else XDG_DATA_HOME, names the folder.
out=$(run TARNOVISTA_HOME="$work/elsewhere" "$work/prefix/bin/tarnovista") || fail "TARNOVISTA_HOME start failed"
[ "$out" = "home=$work/elsewhere" ] && [ -e "$work/elsewhere/Lang_00.lng" ] || fail "TARNOVISTA_HOME: '$out'"
out=$(run XDG_DATA_HOME="$work/data" "$work/prefix/bin/tarnovista") || fail "XDG_DATA_HOME start failed"
[ "$out" = "home=$work/data/tarnovista" ] || fail "XDG_DATA_HOME: '$out'"

# Through a symbolic link (as a package's link in /usr/bin) it still finds the installation.
ln -s "$work/prefix/bin/tarnovista" "$work/link"
out=$(run "$work/link") || fail "start through a link failed"
[ "$out" = "home=$home" ] || fail "through a link: '$out'"

# A folder that cannot be made is said, and the program is not started.
touch "$work/file"
if out=$(run TARNOVISTA_HOME="$work/file/sub" "$work/prefix/bin/tarnovista" 2>&1); then
    fail "an unusable folder started the program"
fi
case $out in *"cannot use"*) ;; *) fail "an unusable folder was not said: '$out'" ;; esac

[ "$failures" -eq 0 ] && echo "launcher: all passed"
exit $((failures > 0))
