#!/usr/bin/env bash
# scripts/check-includes on small planted trees: a clean tree passes, each kind of forbidden include
# fails and names the file and line, a cycle between folders fails and names an include of each way,
# a folder without rules is an error of its own.
set -uo pipefail
check="$(realpath "${1:?usage: check_includes_test.sh path/to/check-includes}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with the layering of the program in small: platform <- core <- link <- tools, a window that
# calls a window below it, a simulator that may use one header of link, and the program's main.cpp.
clean_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree" && cd "$work/tree" || exit 1
    mkdir -p src/platform src/core src/link src/tools src/app sim
    printf '# platform\nMay include: nothing\n' >src/platform/README.md
    printf '# core\nMay include: platform\n' >src/core/README.md
    printf '# link\nMay include: platform, core\n' >src/link/README.md
    printf '# tools\nMay include: platform, core, link\n' >src/tools/README.md
    printf '# sim\nMay include: link/LinkConstants.h, platform/HidBackend.h\n' >sim/README.md
    printf '#pragma once\n#include <QString>\n' >src/platform/HidBackend.h
    printf '#include "platform/HidBackend.h"\n#include "platform/Basic.h"\n' >src/platform/Basic.h
    printf '#include "core/General.h"\n#include "platform/Basic.h"\n' >src/core/General.cpp
    printf '#include "platform/Basic.h"\n' >src/core/General.h
    printf '#include "core/General.h"\n' >src/core/frmError.h
    printf '#pragma once\n' >src/link/LinkConstants.h
    printf '#include "core/General.h"\n#include "link/LinkConstants.h"\n' >src/link/DualComm.h
    printf '#include "link/DualComm.h"\n' >src/link/Sequence.cpp
    printf '#include "core/frmError.h"\n#include "link/frmConnect.h"\n' >src/link/frmConnect.cpp
    printf '#include "link/DualComm.h"\n' >src/link/frmConnect.h
    printf '#include "link/frmConnect.h"\n' >src/tools/frmTools.h
    printf '#include "link/DualComm.h"\n#include "tools/frmTools.h"\n' >src/app/main.cpp
    printf '#include "SimInstrument.h"\n#include "link/LinkConstants.h"\n' >sim/SimInstrument.cpp
    printf '#include "platform/HidBackend.h"\n' >sim/SimInstrument.h
}

# expect <name> <exit status> [text the output must contain]
expect() {
    local name="$1" status="$2" text="${3:-}" out rc
    out="$("$check" "$work/tree" 2>&1)"
    rc=$?
    if [ "$rc" -ne "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
        echo "FAIL $name: exit $rc (want $status), want \"$text\" in:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

clean_tree
expect "clean tree passes" 0

clean_tree
printf '#include "core/General.h"\n\n#include "link/DualComm.h"\n' >src/core/X.cpp
expect "core includes link" 1 'src/core/X.cpp:3: #include "link/DualComm.h"'

clean_tree
printf '#include "platform/Basic.h"\n' >src/platform/Y.h
printf '  #  include "core/General.h"\n' >>src/platform/Y.h
expect "platform includes anything of the program" 1 "src/platform/Y.h:2:"

clean_tree
printf '#include "link/DualComm.h"\n#include "link/frmConnect.h"\n' >src/link/Sequence.cpp
expect "a module includes a window of its own folder" 1 "src/link/Sequence.cpp:2:"

clean_tree
printf '# link\nMay include: platform, core\nWindows may also include: tools\n' >src/link/README.md
printf '#include "core/frmError.h"\n#include "tools/frmTools.h"\n' >src/link/frmConnect.cpp
expect "a window includes a window of a folder above like any file" 1 "src/link/frmConnect.cpp:2:"

# A cycle the rules allow: tools may include link and link may include tools.
cycle_tree() {
    clean_tree
    printf '# link\nMay include: platform, core, tools/ToolsShared.h\n' >src/link/README.md
    printf '#pragma once\n#include "link/DualComm.h"\n' >src/tools/ToolsShared.h
    printf '#include "tools/ToolsShared.h"\n' >src/link/Download.cpp
}

cycle_tree
expect "a cycle between folders" 1 "include cycle between folders link, tools:"
cycle_tree
expect "the cycle names an include of each way" 1 "link -> tools: src/link/Download.cpp:1:"

# A list of cycles to tolerate is not read: a file of the old name changes nothing.
cycle_tree
mkdir -p scripts && printf 'link tools\n' >scripts/known-include-cycles
expect "no cycle is tolerated" 1 "include cycle between folders link, tools:"

clean_tree
printf '#include "link/DualComm.h"\n' >sim/SimCommands.cpp
expect "the simulator includes a header of link it is not given" 1 "sim/SimCommands.cpp:1:"

clean_tree
mkdir -p src/graphs && printf '#include "core/General.h"\n' >src/graphs/Graph.cpp
expect "a folder without rules" 2 "src/graphs/README.md"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
