"""Finds the literal indexes into the settings arrays, the language texts and the device-variable
table in C++ sources, and the names the name headers give them. Shared by scripts/name-indexes
(which rewrites the literals to their names) and scripts/check-names (which reports those left).

Where a literal counts as an index:
  - the whole subscript of CfgInt, CfgSingle, CfgColor, CfgText, LangText, DevVar[group][tag] and
    the first argument of CfgBits and SetCfgBits: CfgInt[43], CfgBits(20);
  - each branch of a conditional subscript: CfgInt[scan ? 11 : 10];
  - the first term of a sum: LangText[716 + number] (the literal is an element, the rest an offset);
  - a reference to LangText under another name in its block: const auto& t = LangText; ... t[52];
  - the text number of a window-text row {control, Caption, 52} and the text-number arguments of the
    routines in TEXT_CALLS;
  - the value of a text-number constant: constexpr int TextClose = 50;
Comments and string literals are never read or changed.
"""

import os
import re
import subprocess

FOLDERS = ("src", "tests", "bench", "sim", "fuzz")
SETTINGS_HEADER = "src/core/SettingNames.h"
TEXTS_HEADER = "src/core/TextNumbers.h"
DEVVAR_HEADER = "src/core/DevVarTags.h"

# The settings arrays and the namespace of their names (CfgBits and SetCfgBits take CfgSingle's).
SETTINGS = {"CfgInt": "CfgI", "CfgSingle": "CfgS", "CfgColor": "CfgC", "CfgText": "CfgT", "CfgWinRect": "CfgR"}
SETTINGS_CALLS = {"CfgBits": "CfgS", "SetCfgBits": "CfgS"}
TEXTS = "Txt"

# Routines that take text numbers: name, the positions of those arguments, and the files where the
# name means that routine (None: wherever it is called).
TEXT_CALLS = (
    ("ShowStatus", (0,), None),
    ("ShowReason", (0,), None),
    ("askToGoOn", (0, 1), None),
    ("FailureMessage", (0,), None),
    ("showUpgradeAdvice", (0,), None),
    ("notice", (1,), ("src/mainwindow/",)),
    ("askFile", (0, 1), ("src/instrument/frmTextTerminal",)),
    ("Tell", (0,), ("src/instrument/frmTextTerminal.cpp", "src/reports/frmReport_toolbar.cpp")),
    ("tellFull", (0,), ("src/datawindow/frmGrid_extras.cpp",)),
    ("tellFailure", (0,), ("src/tools/frmTools_alarms.cpp",)),
    ("tell", (0,), ("src/mainwindow/frmConfigSoft.cpp",)),
    ("Text", (0,), ("src/link/FirmwareUpgrade.cpp",)),
    ("Lang", (0,), ("src/reports/ReportContent_info.cpp", "src/reports/PropertyPanel.cpp")),
    ("item", (0,), ("src/reports/ReportContent_info.cpp",)),
    ("(?:LanguageManager::)?TextWith", (0,), None),
)

# The header each family of names lives in, the includes it goes beside, and the headers that bring
# it with them (a file that includes one of those needs no include of its own: the device-variable
# names come with the table, which some folders may include alone).
INCLUDES = {
    "settings": ('"core/SettingNames.h"', ("core/ConfigManager.h",), ()),
    "texts": ('"core/TextNumbers.h"', ("core/LanguageManager.h", "core/WindowTexts.h"), ()),
    "devvar": ('"core/DevVarTags.h"', ("core/DevTables.h", "link/DevScript.h"),
               ("core/DevTables.h", "link/DevScript.h")),
    "link": ('"core/LinkState.h"', (), ("link/DualComm.h", "link/DevCommands.h")),
    "enables": ('"core/LinkState.h"', (), ("link/DualComm.h", "link/DevCommands.h")),
    "winstate": ('"core/WindowStates.h"', (), ()),
    "slots": ('"data/FileSlot.h"', (), ("data/GridShared.h", "data/Workspace.h")),
}

LITERAL = r"(?:0[xX][0-9a-fA-F]+|[0-9]+)(?![0-9A-Za-z_.'])"
WHOLE = re.compile(r"^\s*(" + LITERAL + r")\s*$")
FIRST_TERM = re.compile(r"^\s*(" + LITERAL + r")\s*\+")
CONSTANT = re.compile(r"\bconstexpr\s+(?:int|int16_t)\s+(k?(?:Text[A-Z]\w*|FirstLanguageName|NoName))\s*=\s*(" + LITERAL + r")\s*;")
ROW = re.compile(r"\b(?:Caption|ToolTip)\s*,\s*(" + LITERAL + r")\s*\}")
ALIAS = re.compile(r"\b(?:const\s+)?auto\s*&\s*(\w+)\s*=\s*(?:LanguageManager::)?LangText\s*;")
# A table of text numbers (its name says so) and a routine that gives a text number (its name ends in
# Text): each literal of the table, each literal it returns. A 0 in a table is "no text".
TEXT_TABLE = re.compile(r"\b(?:static\s+)?constexpr\s+(?:int|int16_t)\s+\w*(?:[Tt]ips|[Cc]aptions|[Tt]itles|Texts|"
                        r"[Tt]extTags)\s*(?:\[[^]]*\])+\s*=\s*\{")
TEXT_ROUTINE = re.compile(r"\b(?:int|int16_t)\s+\w*Text\s*\([^()]*\)\s*\{")
RETURN_LITERAL = re.compile(r"\breturn\s+(" + LITERAL + r")\s*;")
DECLARATION = re.compile(r"\bnamespace\s+(\w+)\s*\{|\binline\s+constexpr\s+int\s+(\w+)\s*=\s*(" + LITERAL + r")\s*;")


LINK_TYPES = {0: "LinkType::Usb", 1: "LinkType::Serial", 2: "LinkType::Bluetooth"}
WINDOW_STATES = {0: "WinState::NotLoaded", 1: "WinState::RolledUp", 2: "WinState::Open"}
ENABLE_BITS = {0x1: "DevCommands::EnableSigned", 0x100: "DevCommands::EnableDecimalsTag",
               0x200: "DevCommands::EnableTwoWords", 0x400: "DevCommands::EnableLabMode",
               0x800: "DevCommands::EnableUpgrade"}
# (family, pattern with the literal as group n, its name by value or None).
NAMED_VALUES = (
    ("link", r"\bTransport\s*(?:[=!]=|=(?!=))\s*(?P<n>" + LITERAL + r")", LINK_TYPES.get),
    ("link", r"\b(?:EXPECT|ASSERT)_(?:EQ|NE)\s*\(\s*(?:\w+::)*Transport\s*,\s*(?P<n>" + LITERAL + r")\s*\)",
     LINK_TYPES.get),
    ("winstate", r"\b[A-Z]\w*WinState\s*(?:[=!]=|=(?!=))\s*(?P<n>" + LITERAL + r")", WINDOW_STATES.get),
    ("winstate", r"\b(?:EXPECT|ASSERT)_(?:EQ|NE)\s*\(\s*[A-Z]\w*WinState\s*,\s*(?P<n>" + LITERAL + r")\s*\)",
     WINDOW_STATES.get),
    ("slots", r"(?<![\w.])(?:\w+\.|\w+->)?(?:\w*[Ss]lot\w*|fs\.Index)\s*(?:>=|<)\s*(?P<n>5)(?![\w.])",
     lambda v: "GridShared::SlotCount"),
    # slot <= 4 becomes slot < SlotCount: the comparison changes too, so it is left to the hand.
    ("slots", r"(?<![\w.])(?:\w+\.|\w+->)?\w*[Ss]lot\w*\s*(?:<=|>)\s*(?P<n>4)(?![\w.])", lambda v: None),
    ("enables", r"\bEnables\s*&\s*(?P<n>" + LITERAL + r")", ENABLE_BITS.get),
)


def literal_value(text):
    return int(text, 16) if text.lower().startswith("0x") else int(text)


# ---- the names -------------------------------------------------------------------------------

def read_names(path):
    """{namespace: {value: name}} of one name header (the first name of a value counts)."""
    names = {}
    if not os.path.isfile(path):
        return names
    with open(path, encoding="utf-8") as f:
        text = code_mask(f.read())
    current = None
    for m in DECLARATION.finditer(text):
        if m.group(1):
            current = m.group(1)
            names.setdefault(current, {})
        elif current:
            names[current].setdefault(literal_value(m.group(3)), m.group(2))
    return names


class Names:
    def __init__(self, root):
        self.settings = read_names(os.path.join(root, SETTINGS_HEADER))
        self.texts = read_names(os.path.join(root, TEXTS_HEADER)).get(TEXTS, {})
        dev = read_names(os.path.join(root, DEVVAR_HEADER))
        self.groups = dev.get("DevGroup", {})
        self.group_values = {name: value for value, name in self.groups.items()}
        # Tags of group "Identity" are in namespace "IdentityTag".
        self.tags = {value: dev.get(name + "Tag", {}) for value, name in self.groups.items()}

    def setting(self, space, value):
        name = self.settings.get(space, {}).get(value)
        return f"{space}::{name}" if name else None

    def text(self, value):
        name = self.texts.get(value)
        return f"{TEXTS}::{name}" if name else None

    def group(self, value):
        name = self.groups.get(value)
        return f"DevGroup::{name}" if name else None

    def tag(self, group, value):
        name = self.tags.get(group, {}).get(value)
        return f"{self.groups[group]}Tag::{name}" if name else None


# ---- reading C++ -----------------------------------------------------------------------------

COMMENT_NUMBER = re.compile(r"\b(?:Cfg(?:Int|Single|Color|Text|WinRect|Bits)|LangText)\s*[\[(]\s*[0-9]"
                            r"|\b[Tt]exts?\s+[0-9]+\b")


def comment_spans(text):
    """(start, end) of each comment of the text."""
    mask = code_mask(text)
    spans = []
    for m in re.finditer(r"//[^\n]*|/\*[\s\S]*?(?:\*/|$)", text):
        # A comment starts where the code has a slash and the mask a blank; inside a string or an
        # earlier comment the character before is blanked too.
        if mask[m.start()] == " " and (m.start() == 0 or mask[m.start() - 1] != " " or
                                       not any(a <= m.start() < b for a, b in spans)):
            if not any(a <= m.start() < b for a, b in spans) and not in_string(text, mask, m.start()):
                spans.append((m.start(), m.end()))
    return spans


def in_string(text, mask, pos):
    """True when pos lies inside a string or character literal (the mask keeps their quotes)."""
    line_start = text.rfind("\n", 0, pos) + 1
    quotes = 0
    for k in range(line_start, pos):
        if mask[k] == '"' and text[k] == '"':
            quotes += 1
    return quotes % 2 == 1


def code_mask(text):
    """A copy of text with comments and string and character literals blanked (same length)."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\ ]{0,16})\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i + m.end())
                end = n if end < 0 else end + len(m.group(1)) + 2
                blank(i + 1, end)
                i = end
            else:
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def closing(mask, start, open_char, close_char):
    """Index of the bracket that closes the one before start, or -1."""
    depth = 1
    for i in range(start, len(mask)):
        c = mask[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return i if c == close_char else -1
    return -1


def top_level_splits(mask, start, end, chars):
    """Positions in [start, end) of the characters in chars outside any brackets."""
    depth = 0
    found = []
    for i in range(start, end):
        c = mask[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and c in chars:
            found.append(i)
    return found


def index_literals(text, mask, start, end):
    """(start, end, value) of the literals in the subscript text[start:end] that are indexes."""
    expr = mask[start:end]
    m = WHOLE.match(expr)
    if m:
        return [(start + m.start(1), start + m.end(1), literal_value(m.group(1)))]
    marks = top_level_splits(mask, start, end, "?:")
    question = [p for p in marks if mask[p] == "?"]
    colons = [p for p in marks if mask[p] == ":" and mask[p - 1] != ":" and mask[p + 1] != ":"]
    if len(question) == 1 and len(colons) == 1 and question[0] < colons[0]:
        found = []
        for a, b in ((question[0] + 1, colons[0]), (colons[0] + 1, end)):
            m = WHOLE.match(mask[a:b])
            if m:
                found.append((a + m.start(1), a + m.end(1), literal_value(m.group(1))))
        return found
    if not marks:
        m = FIRST_TERM.match(expr)
        if m:
            return [(start + m.start(1), start + m.end(1), literal_value(m.group(1)))]
    return []


def subscripts(mask, pattern):
    """(name match, subscript start, subscript end) for each `name[...]` the pattern finds."""
    for m in re.finditer(pattern + r"\s*\[", mask):
        close = closing(mask, m.end(), "[", "]")
        if close >= 0:
            yield m, m.end(), close


def first_arguments(mask, pattern, positions):
    """(argument start, argument end) of the given argument positions of each call."""
    for m in re.finditer(pattern + r"\s*\(", mask):
        close = closing(mask, m.end(), "(", ")")
        if close < 0:
            continue
        commas = top_level_splits(mask, m.end(), close, ",")
        bounds = [m.end()] + [c + 1 for c in commas] + [close + 1]
        for k in positions:
            if k + 1 < len(bounds):
                yield bounds[k], bounds[k + 1] - 1


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


class Finding:
    """One literal index: where it is, what it indexes, its value and the name it gets (or None)."""

    def __init__(self, start, end, family, what, value, name):
        self.start, self.end = start, end
        self.family, self.what, self.value, self.name = family, what, value, name


def find(path, text, names):
    """Every literal index of the file, named where the headers give a name."""
    mask = code_mask(text)
    found = []

    def add(start, end, family, what, value, name):
        found.append(Finding(start, end, family, what, value, name))

    # Settings.
    for array, space in SETTINGS.items():
        for m, a, b in subscripts(mask, r"\b" + array):
            for s, e, v in index_literals(text, mask, a, b):
                add(s, e, "settings", f"{array}[{v}]", v, names.setting(space, v))
        # The array under another name in its block: auto& rect = ConfigManager::CfgWinRect; rect[6].
        alias_of = re.compile(r"\b(?:const\s+)?auto\s*&\s*(\w+)\s*=\s*(?:ConfigManager::)?" + array + r"\s*;")
        for alias in alias_of.finditer(mask):
            scope_end = closing(mask, alias.end(), "{", "}")
            scope_end = len(mask) if scope_end < 0 else scope_end
            for m, a, b in subscripts(mask[:scope_end], r"(?<![\w.>:])" + re.escape(alias.group(1))):
                if m.start() >= alias.end():
                    for s, e, v in index_literals(text, mask, a, b):
                        add(s, e, "settings", f"{alias.group(1)}[{v}] ({array})", v, names.setting(space, v))
    for call, space in SETTINGS_CALLS.items():
        for a, b in first_arguments(mask, r"(?<![\w.>])" + call, (0,)):
            for s, e, v in index_literals(text, mask, a, b):
                add(s, e, "settings", f"{call}({v})", v, names.setting(space, v))

    # Texts.
    def text_at(a, b, what):
        for s, e, v in index_literals(text, mask, a, b):
            add(s, e, "texts", f"{what} {v}", v, names.text(v))

    for m, a, b in subscripts(mask, r"\bLangText"):
        text_at(a, b, "LangText")
    for alias in ALIAS.finditer(mask):
        scope_end = closing(mask, alias.end(), "{", "}")
        scope_end = len(mask) if scope_end < 0 else scope_end
        for m, a, b in subscripts(mask[: scope_end], r"(?<![\w.>:])" + re.escape(alias.group(1))):
            if m.start() >= alias.end():
                text_at(a, b, alias.group(1))
    for m in ROW.finditer(mask):
        v = literal_value(m.group(1))
        add(m.start(1), m.end(1), "texts", f"window text {v}", v, names.text(v))
    for m in TEXT_TABLE.finditer(mask):
        close = closing(mask, m.end(), "{", "}")
        for lit in re.finditer(r"(?<![\w.])(" + LITERAL + r")", mask[m.end():close] if close >= 0 else ""):
            v = literal_value(lit.group(1))
            if v != 0:
                a = m.end() + lit.start(1)
                add(a, a + len(lit.group(1)), "texts", f"text table {v}", v, names.text(v))
    for m in TEXT_ROUTINE.finditer(mask):
        close = closing(mask, m.end(), "{", "}")
        for lit in RETURN_LITERAL.finditer(mask[m.end():close] if close >= 0 else ""):
            v = literal_value(lit.group(1))
            a = m.end() + lit.start(1)
            add(a, a + len(lit.group(1)), "texts", f"returned text {v}", v, names.text(v))
    for m in CONSTANT.finditer(mask):
        v = literal_value(m.group(2))
        add(m.start(2), m.end(2), "texts", f"{m.group(1)} = {v}", v, names.text(v))
    for call, positions, files in TEXT_CALLS:
        if files and not any(path.startswith(f) for f in files):
            continue
        for a, b in first_arguments(mask, r"(?<![\w.>:])" + call, positions):
            text_at(a, b, f"{re.sub(r'[(][?]:[^)]*[)][?]', '', call)}()")

    # Device variables.
    for m, a, b in subscripts(mask, r"\bDevVar"):
        group = None
        g = index_literals(text, mask, a, b)
        whole = WHOLE.match(mask[a:b])
        if whole:
            group = literal_value(whole.group(1))
            add(g[0][0], g[0][1], "devvar", f"DevVar[{group}]", group, names.group(group))
        else:
            named = re.match(r"^\s*DevGroup::(\w+)\s*$", mask[a:b])
            if named:
                group = names.group_values.get(named.group(1))
        t = re.match(r"\s*\[", mask[b + 1:])
        if group is None or not t:
            continue
        ta = b + 1 + t.end()
        tb = closing(mask, ta, "[", "]")
        if tb < 0:
            continue
        for s, e, v in index_literals(text, mask, ta, tb):
            add(s, e, "devvar", f"DevVar[{group}][{v}]", v, names.tag(group, v))

    # Numbers that have names of their own: the link type, the window states, the slot count and the
    # instrument's capability bits.
    for family, pattern, name in NAMED_VALUES:
        for m in re.finditer(pattern, mask):
            v = literal_value(m.group("n"))
            add(m.start("n"), m.end("n"), family, f"{m.group(0).strip()}", v, name(v))

    # Settings and texts named by number in comments.
    for a, b in comment_spans(text):
        for m in COMMENT_NUMBER.finditer(text, a, b):
            add(m.start(), m.end(), "comments", f"\"{m.group(0)}\" in a comment", None, None)

    # One finding per literal (a subscript can be found twice, as LangText and as an alias).
    unique = {}
    for f in found:
        unique.setdefault((f.start, f.end), f)
    return sorted(unique.values(), key=lambda f: f.start)


# ---- the files -------------------------------------------------------------------------------

def source_files(root):
    """The .cpp and .h files under the source folders, relative to root (tracked ones in a work tree)."""
    try:
        top = subprocess.run(["git", "-C", root, "rev-parse", "--show-toplevel"], capture_output=True,
                             text=True, check=True).stdout.strip()
        if os.path.realpath(top) == os.path.realpath(root):
            out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--", *FOLDERS],
                                 capture_output=True, text=True, check=True).stdout
            files = [p for p in out.split("\0") if p.endswith((".cpp", ".h"))]
            return sorted(p for p in files if os.path.isfile(os.path.join(root, p)))
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for base in FOLDERS:
        for dirpath, _, entries in os.walk(os.path.join(root, base)):
            for entry in entries:
                if entry.endswith((".cpp", ".h")):
                    files.append(os.path.relpath(os.path.join(dirpath, entry), root))
    return sorted(files)


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", newline="") as f:
        return f.read()
