#!/usr/bin/env bash
# scripts/check-names and scripts/name-indexes on small planted trees: a named tree passes, each kind
# of literal index fails and names the file and line; the renamer names what has a name, keeps every
# value, lists what has none, brings the names' header in, and changes nothing on a second run.
set -uo pipefail
scripts="$(realpath "${1:?usage: check_names_test.sh path/to/scripts}")"
check="$scripts/check-names"
rename="$scripts/name-indexes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# The three name headers in small, and a tree that uses the names everywhere.
named_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree" && cd "$work/tree" || exit 1
    cp "$scripts/../.clang-format" . 2>/dev/null || true
    mkdir -p src/core src/link src/data tests/data
    cat >src/core/SettingNames.h <<'EOF'
#pragma once
namespace CfgI {
inline constexpr int ColumnLabels = 40;
inline constexpr int RowLabels = 41;
inline constexpr int CommentMark = 43;
} // namespace CfgI
namespace CfgS {
inline constexpr int AlarmEnables = 7;
inline constexpr int Options = 20;
} // namespace CfgS
namespace CfgC {
inline constexpr int Normal = 20;
} // namespace CfgC
namespace CfgT {
inline constexpr int DataFolder = 0;
} // namespace CfgT
namespace CfgR {
inline constexpr int ToolsWidth = 2;
} // namespace CfgR
// A literal in the header is the name's own number: CfgInt[43].
EOF
    cat >src/core/TextNumbers.h <<'EOF'
#pragma once
namespace Txt {
inline constexpr int Close = 50;
inline constexpr int ConnectFailed = 467;
inline constexpr int LanguageNames = 716;
} // namespace Txt
EOF
    cat >src/core/DevVarTags.h <<'EOF'
#pragma once
namespace DevGroup {
inline constexpr int Identity = 0;
inline constexpr int Data = 2;
} // namespace DevGroup
namespace IdentityTag {
inline constexpr int Model = 16;
} // namespace IdentityTag
namespace DataTag {
inline constexpr int ScanLabel = 17;
} // namespace DataTag
EOF
    cat >src/data/Grid.cpp <<'EOF'
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"

// A mark named in a comment or in a text is no index.
int Mark(bool column, int k) {
    const char* note = "CfgInt[43] LangText[50]";
    (void)note;
    return CfgInt[CfgI::CommentMark] + CfgInt[column ? CfgI::ColumnLabels : CfgI::RowLabels] +
           CfgBits(CfgS::AlarmEnables) + CfgColor[CfgC::Normal] + CfgInt[k + 1] + LangText[k].size();
}
EOF
}

# expect <name> <command> <exit status> [text the output must contain]
expect() {
    local name="$1" cmd="$2" status="$3" text="${4:-}" out rc
    out="$("$cmd" "$work/tree" 2>&1)"
    rc=$?
    if [ "$rc" -ne "$status" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
        echo "FAIL $name: exit $rc (want $status), want \"$text\" in:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

# expect_file <name> <file> <text it must hold> [text it must not hold]
expect_file() {
    local name="$1" file="$2" want="$3" unwanted="${4:-}"
    if ! grep -qF -- "$want" "$work/tree/$file" || { [ -n "$unwanted" ] && grep -qF -- "$unwanted" "$work/tree/$file"; }; then
        echo "FAIL $name: $file should hold \"$want\"${unwanted:+ and not \"$unwanted\"}:"
        cat "$work/tree/$file"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

named_tree
expect "a named tree passes" "$check" 0

# Each kind of literal index fails, with its file and line.
cases=(
    "a literal setting|int a = ConfigManager::CfgInt[43];|CfgInt[43] (use CfgI::CommentMark)"
    "a literal bit set|int a = CfgBits(20);|CfgBits(20) (use CfgS::Options)"
    "a literal bit set written|void f() { SetCfgBits(7, 0x8000); }|SetCfgBits(7)"
    "a conditional subscript|int a = CfgInt[c ? 40 : 41];|CfgInt[41]"
    "a literal text|QString a = LangText[467];|LangText 467 (use Txt::ConnectFailed)"
    "a text plus an offset|QString a = LangText[716 + n];|LangText 716"
    "a text number without a name|QString a = LangText[999];|LangText 999 (give it a name"
    "a colour without a name|int a = CfgColor[3];|CfgColor[3] (give it a name"
    "a window rectangle|int a = CfgWinRect[2];|CfgWinRect[2] (use CfgR::ToolsWidth)"
    "a setting under another name|void f() { auto& r = ConfigManager::CfgWinRect; r[2] = 1; }|r[2] (CfgWinRect) (use CfgR::ToolsWidth)"
    "a text with values|QString a = LanguageManager::TextWith(467, {x});|TextWith() 467 (use Txt::ConnectFailed)"
    "a table of texts|constexpr int tips[2] = {50, 0};|text table 50 (use Txt::Close)"
    "a routine giving a text|int NameText(int k) { if (k) return 467; return 0; }|returned text 467 (use Txt::ConnectFailed)"
    "a device cell in the program|int a = DevVar[2][17].Type;|DevVar[2][17] (use DataTag::ScanLabel)"
    "the link type compared|bool a = DualComm::Transport == 2;|Transport == 2 (use LinkType::Bluetooth)"
    "the link type set|void f() { Transport = 1; }|Transport = 1 (use LinkType::Serial)"
    "the link type asserted|void f() { EXPECT_EQ(DualComm::Transport, 0); }|EXPECT_EQ(DualComm::Transport, 0) (use LinkType::Usb)"
    "a window state|bool a = GridWinState != 0;|GridWinState != 0 (use WinState::NotLoaded)"
    "a window state asserted|void f() { ASSERT_EQ(RptWinState, 2); }|ASSERT_EQ(RptWinState, 2) (use WinState::Open)"
    "the slot count|bool a = ws.CurGridSlot >= 5;|ws.CurGridSlot >= 5 (use GridShared::SlotCount)"
    "the slot count as a last slot|void f() { for (int slot = 0; slot <= 4; ++slot) {} }|slot <= 4 (compare with GridShared::SlotCount)"
    "a capability bit|bool a = DevCommands::Enables & 0x200;|Enables & 0x200 (use DevCommands::EnableTwoWords)"
    "a setting numbered in a comment|int a; // the mark CfgInt(43)|\"CfgInt(4"
    "a text numbered in a comment|/* shows text 467 */ int a;|\"text 467\" in a comment"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name code text <<<"$c"
    named_tree
    folder=tests/data
    # Device cells count in the program only: the tests' made-up scripts have cells of their own.
    case "$code" in *DevVar*) folder=src/data ;; esac
    printf '#include "core/ConfigManager.h"\n\n%s\n' "$code" >"$folder/planted.cpp"
    expect "$name" "$check" 1 "$folder/planted.cpp:3: literal index $text"
done

# What stays allowed: a device cell of a test's own script, a number of another kind compared with a
# slot, numbers in strings and comments of other kinds, a text table's "no text".
named_tree
cat >tests/data/allowed.cpp <<'EOF'
// Five slots; the fourth text box.
int A(int slot, int v) {
    const char* note = "GridWinState == 2, Transport == 1, text 467";
    (void)note;
    static constexpr int captions[2] = {Txt::Close, 0};
    return DevVar[4][12].Type + (slot >= 4) + (v.l.slot >= 5) + captions[1] + (Enables | 0x200);
}
EOF
expect "what is not a literal index passes" "$check" 0

# The renamer names what has a name and leaves the rest, listed, with its value.
named_tree
cat >src/data/Old.cpp <<'EOF'
#include "data/Old.h"

#include "core/ConfigManager.h"
#include "link/DevScript.h"

int Old(bool scan, int n) {
    const auto& t = LanguageManager::LangText;
    QString s = t[50] + LangText[716 + n] + LangText[999] + DevScript::ValueText(DevVar[2][17].Value);
    s += DevScript::ValueText(DevScript::DevVar[0][16].Value);
    SetCfgBits(7, 0x8000);
    return CfgInt[43] + CfgInt[scan ? 40 : 41] + CfgColor[3]; // CfgInt(43)
}
EOF
printf '#include "data/Other.h"\n\nint a = DevVar[2][17].Type;\n' >src/data/Other.cpp
expect "the renamer lists what has no name" "$rename" 0 "src/data/Old.cpp:8: LangText 999 has no name"
expect_file "settings named" src/data/Old.cpp \
    "CfgInt[CfgI::CommentMark] + CfgInt[scan ? CfgI::ColumnLabels : CfgI::RowLabels]"
expect_file "the value of a setting without a name kept" src/data/Old.cpp "CfgColor[3];"
expect_file "a bit set named, its bits kept" src/data/Old.cpp "SetCfgBits(CfgS::AlarmEnables, 0x8000);"
expect_file "texts named through another name and with an offset" src/data/Old.cpp \
    "t[Txt::Close] + LangText[Txt::LanguageNames + n] + LangText[999]"
expect_file "device variables named" src/data/Old.cpp "DevVar[DevGroup::Data][DataTag::ScanLabel]"
expect_file "device groups named" src/data/Old.cpp "DevScript::DevVar[DevGroup::Identity][IdentityTag::Model]"
expect_file "comments stay" src/data/Old.cpp "// CfgInt(43)"
expect_file "the settings names are included" src/data/Old.cpp '#include "core/SettingNames.h"'
expect_file "the text names are included" src/data/Old.cpp '#include "core/TextNumbers.h"'
expect_file "the device-variable names come with the table" src/data/Old.cpp '#include "link/DevScript.h"' \
    "DevVarTags.h"
expect_file "the device-variable names are included" src/data/Other.cpp '#include "core/DevVarTags.h"'
cp src/data/Old.cpp "$work/once.cpp"
expect "a second run changes nothing" "$rename" 0 "0 file(s) changed"
if ! cmp -s src/data/Old.cpp "$work/once.cpp"; then
    echo "FAIL a second run changed src/data/Old.cpp"
    failures=$((failures + 1))
fi
expect "after the renamer only the literals without a name are left" "$check" 1 \
    "src/data/Old.cpp:"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
