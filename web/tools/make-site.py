#!/usr/bin/env python3
"""Assembles the web site: make-site.py WEB-DIR SITE-DIR ICON-DIR

SITE-DIR holds the linker's nock.js, nock.wasm and nock.data. They are renamed after their
content's hash (so a server may let browsers keep them for a year), and the page, the service
worker, the manifest and the icons are written beside them, naming this build's files."""
import hashlib
import json
import pathlib
import shutil
import sys


def main():
    web, site, icons = (pathlib.Path(a) for a in sys.argv[1:4])
    digest = hashlib.sha256()
    for name in ("nock.js", "nock.wasm", "nock.data"):
        digest.update((site / name).read_bytes())
    version = digest.hexdigest()[:12]
    build = {"version": version}
    for ext in ("js", "wasm", "data"):
        hashed = f"nock.{version}.{ext}"
        (site / f"nock.{ext}").rename(site / hashed)
        build[ext] = hashed
    build["wasmSize"] = (site / build["wasm"]).stat().st_size
    build["dataSize"] = (site / build["data"]).stat().st_size

    page = (web / "index.html").read_text(encoding="utf-8")
    (site / "index.html").write_text(page.replace("{{BUILD_JSON}}", json.dumps(build)), encoding="utf-8")
    shutil.copy(web / "manifest.webmanifest", site / "manifest.webmanifest")
    for icon in sorted(icons.glob("*.png")):
        shutil.copy(icon, site / icon.name)

    files = ["./", "manifest.webmanifest", build["js"], build["wasm"], build["data"]]
    files += sorted(p.name for p in icons.glob("*.png"))
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("{{VERSION}}", version).replace("{{FILES_JSON}}", json.dumps(files))
    (site / "sw.js").write_text(worker, encoding="utf-8")
    print(f"site: version {version}", file=sys.stderr)


if __name__ == "__main__":
    main()
