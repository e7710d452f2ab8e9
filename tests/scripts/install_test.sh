#!/usr/bin/env bash
# `cmake --install` into a private prefix: the program lands in <prefix>/lib/tarnovista stripped of
# its debug information (the build's own program keeps it), beside its data files and manual.
set -uo pipefail
build="$(realpath "${1:?usage: install_test.sh path/to/build}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 || { cat "$work/log"; echo "FAIL: install" >&2; exit 1; }
program="$work/prefix/lib/tarnovista/tarnovista"
failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}
[ -x "$program" ] || fail "no installed program"
for name in Lang_00.lng basics.uni r0001 Tarnovista.cfg Tarnovista_00.pdf; do
    [ -f "$work/prefix/lib/tarnovista/$name" ] || fail "no installed $name"
done
if readelf -S "$program" | grep -q '\.debug_info'; then fail "the installed program carries debug information"; fi
readelf -S "$build/bin/tarnovista" | grep -q '\.debug_info' || echo "note: the build's program has no debug information"
exit $((failures > 0))
