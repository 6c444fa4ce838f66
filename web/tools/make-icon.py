#!/usr/bin/env python3
"""Draws the game's icon (a bow and an arrow before a target, in the game's flat vector style
with dark outlines) as PNG files: make-icon.py OUT-DIR. Pure Python: each shape is a distance
function, and a pixel's coverage comes from its distance to the edge, so edges are smooth."""
import math
import pathlib
import struct
import sys
import zlib

OUTLINE = (0.10, 0.07, 0.05)


def hexcolor(h):
    return tuple(int(h[i:i + 2], 16) / 255 for i in (1, 3, 5))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def tri_dist(px, py, a, b, c):
    # Negative inside.
    d = min(seg_dist(px, py, *a, *b), seg_dist(px, py, *b, *c), seg_dist(px, py, *c, *a))
    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -d if inside else d


def round_rect(px, py, r):
    qx, qy = abs(px - 0.5) - (0.5 - r), abs(py - 0.5) - (0.5 - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


BOW_C, BOW_R, BOW_A = (0.27, 0.56), 0.36, math.radians(62)
BOW_ENDS = [(BOW_C[0] + BOW_R * math.cos(a), BOW_C[1] + BOW_R * math.sin(a)) for a in (-BOW_A, BOW_A)]
TARGET = (0.66, 0.38)
TAIL, TIP = (0.17, 0.80), (0.70, 0.355)


def arc_dist(px, py):
    a = math.atan2(py - BOW_C[1], px - BOW_C[0])
    if abs(a) <= BOW_A:
        return abs(math.hypot(px - BOW_C[0], py - BOW_C[1]) - BOW_R)
    return min(math.hypot(px - e[0], py - e[1]) for e in BOW_ENDS)


def layers(px, py, maskable):
    """(signed distance, colour) from the back to the front; outlines drawn by the caller."""
    shaft_dir = ((TIP[0] - TAIL[0]), (TIP[1] - TAIL[1]))
    n = math.hypot(*shaft_dir)
    ux, uy = shaft_dir[0] / n, shaft_dir[1] / n
    vx, vy = -uy, ux
    head_base = (TIP[0] - ux * 0.085, TIP[1] - uy * 0.085)
    out = []
    for i, r in enumerate((0.27, 0.20, 0.13, 0.06)):
        out.append((math.hypot(px - TARGET[0], py - TARGET[1]) - r, hexcolor("#efe3c2" if i % 2 else "#c0473c"), True))
    out.append((arc_dist(px, py) - 0.028, hexcolor("#8e5b2c"), True))
    out.append((seg_dist(px, py, *BOW_ENDS[0], *BOW_ENDS[1]) - 0.006, hexcolor("#efe3c2"), False))
    out.append((seg_dist(px, py, *TAIL, *head_base) - 0.014, hexcolor("#d9b97c"), True))
    for s in (1, -1):
        a = (TAIL[0] + ux * 0.02, TAIL[1] + uy * 0.02)
        b = (TAIL[0] + ux * 0.13, TAIL[1] + uy * 0.13)
        c = (TAIL[0] + ux * 0.005 + vx * 0.06 * s, TAIL[1] + uy * 0.005 + vy * 0.06 * s)
        out.append((tri_dist(px, py, a, b, c), hexcolor("#5f9e4a"), True))
    head = (TIP, (head_base[0] + vx * 0.05, head_base[1] + vy * 0.05), (head_base[0] - vx * 0.05, head_base[1] - vy * 0.05))
    out.append((tri_dist(px, py, *head), hexcolor("#c8d0d6"), True))
    return out


def render(size, maskable):
    px_w = 1.0 / size
    outline = 0.012
    rows = []
    top, bottom = hexcolor("#3f6a4a"), hexcolor("#16231a")
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            u, v = (x + 0.5) * px_w, (y + 0.5) * px_w
            # Inside the safe zone for maskable icons: scale the drawing into the middle 80%.
            su, sv = (0.5 + (u - 0.5) / 0.8, 0.5 + (v - 0.5) / 0.8) if maskable else (u, v)
            g = min(1.0, max(0.0, v))
            col = [top[i] * (1 - g) + bottom[i] * g for i in range(3)]
            for d, c, outlined in layers(su, sv, maskable):
                scale = px_w / (0.8 if maskable else 1.0)
                if outlined:
                    k = min(1.0, max(0.0, 0.5 - (d - outline) / scale))
                    col = [col[i] * (1 - k) + OUTLINE[i] * k for i in range(3)]
                k = min(1.0, max(0.0, 0.5 - d / scale))
                col = [col[i] * (1 - k) + c[i] * k for i in range(3)]
            alpha = 1.0 if maskable else min(1.0, max(0.0, 0.5 - round_rect(u, v, 0.2) / px_w))
            row += bytes([round(col[0] * 255), round(col[1] * 255), round(col[2] * 255), round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = zlib.compress(b"".join(rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, size, maskable in (("icon-192.png", 192, False), ("icon-512.png", 512, False),
                                 ("icon-512-maskable.png", 512, True)):
        (out / name).write_bytes(png(render(size, maskable), size))


if __name__ == "__main__":
    main()
