#!/usr/bin/env python3
"""Cuts the game's CJK font down to the characters the game can show, so the page loads fast.

Usage: font-subset.py REPO OUT.ttf [FONT]

The characters come from the string literals of the C++ sources (game/, engine/, app/) and every
string of the JSON assets, plus all of printable ASCII (numbers, scores and names are built at run
time). A character added to a text later is picked up by the next build.
"""
import json
import pathlib
import re
import subprocess
import sys

DEFAULT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|.)")


def unescape(text):
    def one(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        return {"n": "\n", "t": "\t"}.get(e, e)
    return ESCAPE.sub(one, text)


def strings_of_json(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_of_json(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings_of_json(v)


def characters(repo):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in ("game", "engine", "app"):
        for path in (repo / folder).rglob("*"):
            if path.suffix not in (".cpp", ".h"):
                continue
            for line in path.read_text(encoding="utf-8").splitlines():
                for m in LITERAL.finditer(line):
                    chars.update(unescape(m.group(1)))
    for path in (repo / "assets").rglob("*.json"):
        for s in strings_of_json(json.loads(path.read_text(encoding="utf-8"))):
            chars.update(s)
    return sorted(c for c in chars if c.isprintable())


def main():
    repo = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    font = sys.argv[3] if len(sys.argv) > 3 else DEFAULT_FONT
    chars = characters(repo)
    out.parent.mkdir(parents=True, exist_ok=True)
    text_file = out.with_suffix(".chars.txt")
    text = "".join(chars)
    if text_file.exists() and out.exists() and text_file.read_text(encoding="utf-8") == text:
        return  # the same characters as last time
    text_file.write_text(text, encoding="utf-8")
    subprocess.run(
        [sys.executable, "-m", "fontTools.subset", font, "--font-number=0", f"--text-file={text_file}", f"--output-file={out}",
         "--no-hinting", "--desubroutinize", "--layout-features=", "--name-IDs=*", "--notdef-outline"],
        check=True)
    print(f"font: {len(chars)} characters, {out.stat().st_size // 1024} KB", file=sys.stderr)


if __name__ == "__main__":
    main()
