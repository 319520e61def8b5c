#!/usr/bin/env python3
"""Formats the game's JSON data files the one way: 2-space indent, keys in the order written,
every number and string token exactly as written (1.0 stays 1.0, 0.001 stays 0.001), a list of
numbers (a vector, a colour) always on one line. A short list (names, a key frame
[0.25, [0, 0], "OutBack"]) or a short entry of a list ({"type": "BoxCollider", "size": [1, 2, 1]})
stays on one line when it fits in 100 columns and holds at most one level of lists or records
inside; anything else has one item a line. Formatting a formatted file changes nothing.

    format-json.py FILE...                 formats the files in place
    format-json.py --check FILE...         lists the files it would change; exit 1 if any
    format-json.py --add-format FILE...    also makes "format": 1 the first key of each file
                                           (for scene and template files), then formats it

A file that is not valid JSON is reported and left as it is, and the exit status is 1.
"""

import json
import re
import sys

COLUMNS = 100
INDENT = "  "

_TOKEN = re.compile(
    r'[ \t\r\n]*(?:(?P<str>"(?:[^"\\]|\\.)*")'
    r"|(?P<num>-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?)"
    r"|(?P<lit>true|false|null)"
    r"|(?P<punct>[{}\[\]:,]))"
)


class NotJson(Exception):
    pass


def _refuse_constant(name):
    raise NotJson(f"{name} is not a JSON value")


def validate(text):
    """Raises NotJson, with the parser's line and column, unless `text` is one JSON value."""
    try:
        json.loads(text, parse_constant=_refuse_constant)
    except json.JSONDecodeError as e:
        raise NotJson(f"{e.msg} (line {e.lineno}, column {e.colno})") from None


# A parsed value keeps its tokens: ("object", [(key token, value), ...]), ("array", [values]),
# or (kind, token) for a string ("str"), a number ("num") or true/false/null ("lit").
def parse(text):
    validate(text)
    tokens = []
    pos = 0
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m or m.end() == pos:
            break
        pos = m.end()
        tokens.append((m.lastgroup, m.group(m.lastgroup)))
    tokens.reverse()

    def value():
        kind, tok = tokens.pop()
        if kind != "punct":
            return (kind, tok)
        if tok == "[":
            items = []
            if tokens[-1] == ("punct", "]"):
                tokens.pop()
                return ("array", items)
            while True:
                items.append(value())
                if tokens.pop()[1] == "]":
                    return ("array", items)
        members = []
        if tokens[-1] == ("punct", "}"):
            tokens.pop()
            return ("object", members)
        while True:
            key = tokens.pop()[1]
            tokens.pop()  # ':'
            members.append((key, value()))
            if tokens.pop()[1] == "}":
                return ("object", members)

    return value()


def _plain(v):
    return v[0] in ("str", "num", "lit")


def _vector(v):
    return v[0] == "array" and bool(v[1]) and all(x[0] == "num" for x in v[1])


def _depth(v):
    if _plain(v):
        return 0
    items = v[1] if v[0] == "array" else [x for _, x in v[1]]
    return 1 + max((_depth(x) for x in items), default=0)


def _one_line(v):
    kind, body = v
    if _plain(v):
        return body
    if kind == "array":
        return "[" + ", ".join(_one_line(x) for x in body) + "]"
    return "{" + ", ".join(key + ": " + _one_line(x) for key, x in body) + "}"


def emit(v, indent, column, in_list=False):
    """The text of `v`, whose first character stands at `column` on a line indented `indent`;
    `in_list` when it is an entry of a list."""
    kind, body = v
    if _plain(v):
        return body
    if not body:
        return "[]" if kind == "array" else "{}"
    if _vector(v):
        return _one_line(v)
    # A short list (names, a key frame [0.25, [0, 0], "OutBack"], a few small entries) or a short
    # entry of a list ({"type": "BoxCollider", "size": [1, 2, 1]}) stays on one line when it fits,
    # counting the comma that may follow it. A record under a key keeps one field a line.
    if (kind == "array" or in_list) and column > 0 and _depth(v) <= 2:
        line = _one_line(v)
        if column + len(line) + 1 <= COLUMNS:
            return line
    inner = indent + INDENT
    if kind == "array":
        parts = [inner + emit(x, inner, len(inner), True) for x in body]
        return "[\n" + ",\n".join(parts) + "\n" + indent + "]"
    parts = []
    for key, x in body:
        head = inner + key + ": "
        parts.append(head + emit(x, inner, len(head)))
    return "{\n" + ",\n".join(parts) + "\n" + indent + "}"


def format_text(text):
    return emit(parse(text), "", 0) + "\n"


def add_format(text):
    """The file with "format": 1 as its first key (a "format" found elsewhere moves first, its
    value as written), formatted."""
    v = parse(text)
    if v[0] != "object":
        raise NotJson("the top is not an object {...}, so it cannot carry \"format\"")
    members = v[1]
    found = [m for m in members if json.loads(m[0]) == "format"]
    rest = [m for m in members if json.loads(m[0]) != "format"]
    first = found[0] if found else ('"format"', ("num", "1"))
    return emit(("object", [first] + rest), "", 0) + "\n"


def main(argv):
    check = "--check" in argv
    with_format = "--add-format" in argv
    files = [a for a in argv if a not in ("--check", "--add-format")]
    if not files or any(f.startswith("--") for f in files):
        sys.stderr.write(__doc__)
        return 2
    status = 0
    for path in files:
        try:
            with open(path, "rb") as f:
                raw = f.read()
            text = raw.decode("utf-8")
            out = add_format(text) if with_format else format_text(text)
        except UnicodeDecodeError as e:
            print(f"format-json: {path}: not valid JSON: not UTF-8 text (byte {e.start}); "
                  "left as it is", file=sys.stderr)
            status = 1
            continue
        except NotJson as e:
            print(f"format-json: {path}: not valid JSON: {e}; left as it is", file=sys.stderr)
            status = 1
            continue
        except OSError as e:
            print(f"format-json: {path}: {e.strerror}", file=sys.stderr)
            status = 1
            continue
        new = out.encode("utf-8")
        if new == raw:
            continue
        if check:
            print(path)
            status = 1
        else:
            with open(path, "wb") as f:
                f.write(new)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
