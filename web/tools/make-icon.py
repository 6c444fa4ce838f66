#!/usr/bin/env python3
"""The web app's icons: the game's own emblem (drawn by the game: nock --write-icon) on a rounded
square in the page's colours, and a full-bleed variant with the emblem inside the safe zone for
launchers that cut icons to their own shape.

Usage: make-icon.py OUT-DIR NOCK-BINARY"""
import math
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

TOP, BOTTOM = (0x3f, 0x6a, 0x4a), (0x16, 0x23, 0x1a)
# name, size, emblem size, rounded (else full bleed)
ICONS = (("icon-192.png", 192, 150, True), ("icon-512.png", 512, 400, True),
         ("icon-512-maskable.png", 512, 300, False))


def read_png(path):
    """RGBA rows of an 8-bit RGBA PNG (what the game writes)."""
    data = pathlib.Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype == 6 and interlace == 0, "8-bit RGBA, not interlaced"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, prev = width * 4, [], bytearray(width * 4)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, size, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
                                   + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def round_rect_alpha(x, y, size, radius):
    # Coverage of a pixel by the rounded square, from its distance to the edge.
    u, v = x + 0.5, y + 0.5
    qx, qy = abs(u - size / 2) - (size / 2 - radius), abs(v - size / 2) - (size / 2 - radius)
    d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return min(1.0, max(0.0, 0.5 - d))


def compose(size, emblem, rounded):
    ew, eh, erows = emblem
    ox, oy = (size - ew) // 2, (size - eh) // 2
    out = bytearray(size * size * 4)
    for y in range(size):
        g = y / (size - 1)
        base = [TOP[i] * (1 - g) + BOTTOM[i] * g for i in range(3)]
        for x in range(size):
            col = list(base)
            ex, ey = x - ox, y - oy
            if 0 <= ex < ew and 0 <= ey < eh:
                r, gg, b, a = erows[ey][ex * 4:ex * 4 + 4]
                k = a / 255
                col = [col[0] * (1 - k) + r * k, col[1] * (1 - k) + gg * k, col[2] * (1 - k) + b * k]
            alpha = round_rect_alpha(x, y, size, size * 0.2) if rounded else 1.0
            i = (y * size + x) * 4
            out[i:i + 4] = bytes([round(col[0]), round(col[1]), round(col[2]), round(alpha * 255)])
    return out


def main():
    out = pathlib.Path(sys.argv[1])
    nock = sys.argv[2]
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, size, emblem_size, rounded in ICONS:
            emblem_file = pathlib.Path(tmp) / f"emblem-{emblem_size}.png"
            if not emblem_file.exists():
                subprocess.run([nock, "--write-icon", str(emblem_file), "--icon-size", str(emblem_size)],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            write_png(out / name, size, compose(size, read_png(emblem_file), rounded))


if __name__ == "__main__":
    main()
