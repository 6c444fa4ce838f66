#!/usr/bin/env python3
"""Fails when an include points the wrong way between the code's layers.

engine/ knows nothing of the game or the server; server/ knows nothing of the game or the engine.
Inside game/: core <- data <- audio, ads <- battle, ui <- autoplay, content. Battle may use ui, ui
never uses battle (it reaches the battle through the bus or a small interface it owns).

Usage: check-layers.py [ROOT]    (ROOT defaults to the repository)
"""
import pathlib
import re
import sys

# What each folder may include, besides itself and the standard and third-party headers.
ALLOWED = {
    "engine": set(),
    "server": set(),
    "game/core": {"engine"},
    "game/data": {"engine", "server", "game/core"},
    "game/audio": {"engine", "game/core", "game/data"},
    "game/ads": {"engine", "game/core", "game/data"},
    "game/ui": {"engine", "game/core", "game/data", "game/audio", "game/ads"},
    "game/battle": {"engine", "game/core", "game/data", "game/audio", "game/ads", "game/ui"},
    "game/autoplay": {"engine", "game/core", "game/data", "game/audio", "game/ads", "game/ui", "game/battle"},
    "game/content": {"engine", "server", "game/core", "game/data", "game/audio", "game/ads", "game/ui",
                     "game/battle", "game/autoplay"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path: str):
    """The layer a repository-relative path belongs to, or None outside the layered folders."""
    for layer in sorted(ALLOWED, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def violations(root: pathlib.Path):
    for source in sorted(root.glob("**/*")):
        if source.suffix not in (".h", ".cpp") or not source.is_file():
            continue
        rel = source.relative_to(root).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        text = source.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = layer_of(match.group(1))
            if target is None or target == own or target in ALLOWED[own]:
                continue
            line = text.count("\n", 0, match.start()) + 1
            yield f"{rel}:{line}: {own} must not include {match.group(1)} ({target})"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for v in found:
        print(v)
    if found:
        print(f"check-layers: {len(found)} include(s) against the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
