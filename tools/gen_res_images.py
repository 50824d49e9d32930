#!/usr/bin/env python3
"""Draws the toolbar bitmap and the application icon of the resource script.

    python3 tools/gen_res_images.py            # rewrites res/toolbar.bmp and res/Tesselo.ico
    python3 tools/gen_res_images.py --out DIR  # writes both into DIR instead
    python3 tools/gen_res_images.py --preview DIR  # also writes PNG previews, 1x and enlarged

Only the standard library: the files are packed with struct and zlib, and every
pixel comes from integer and double arithmetic fixed in this file, so a rerun
reproduces the committed files byte for byte.
"""

import argparse
import math
import os
import struct
import sys
import zlib

# The standard 16-colour palette in the order the toolbar bitmap carries it.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# ---------------------------------------------------------------------------
# Toolbar: four 16 x 15 buttons, drawn as text. Each letter is a palette index.
INK = {'.': 7, 'K': 0, 'D': 8, 'W': 15, 'Y': 11, 'O': 3, 'N': 4, 'B': 12, 'R': 1}

CUT = [
    "................",
    "....K......K....",
    "....K......K....",
    "....KK....KK....",
    ".....K....K.....",
    ".....KK..KK.....",
    "......K..K......",
    "......KKKK......",
    ".......KK.......",
    "......NKKN......",
    "...NNNN..NNNN...",
    "..N...N..N...N..",
    "..N...N..N...N..",
    "..N...N..N...N..",
    "...NNN....NNN...",
]

COPY = [
    "................",
    ".KKKKKKKK.......",
    ".KWWWWWWK.......",
    ".KWNNNNWK.......",
    ".KWWWWWWK.......",
    ".KWNNNKKKKKKKKK.",
    ".KWWWWKWWWWWWWK.",
    ".KWNNNKWNNNNNWK.",
    ".KWWWWKWWWWWWWK.",
    ".KKKKKKWNNNNNWK.",
    "......KWWWWWWWK.",
    "......KWNNNNNWK.",
    "......KWWWWWWWK.",
    "......KWWWWWWWK.",
    "......KKKKKKKKK.",
]

PASTE = [
    "................",
    ".....KKKKK......",
    "..KKKKDDDKKKK...",
    ".KOOKWWWWWKOOK..",
    ".KOOOKKKKKOOOK..",
    ".KOOOOOOOOOOOK..",
    ".KOOOOKKKKKKKKK.",
    ".KOOOOKWWWWWWWK.",
    ".KOOOOKWNNNNNWK.",
    ".KOOOOKWWWWWWWK.",
    ".KOOOOKWNNNNNWK.",
    ".KOOOOKWWWWWWWK.",
    ".KKKKKKWNNNNWWK.",
    "......KWWWWWWWK.",
    "......KKKKKKKKK.",
]

ABOUT = [
    "................",
    ".....KKKKKK.....",
    "....KYYYYYYK....",
    "...KYYKKKKYYK...",
    "...KYYK..KYYK...",
    "....KK...KYYK...",
    ".........KYYK...",
    "........KYYK....",
    ".......KYYK.....",
    "......KYYK......",
    "......KKKK......",
    "................",
    "......KKKK......",
    "......KYYK......",
    "......KKKK......",
]


def toolbar_pixels():
    """Rows top to bottom of palette indices, 64 x 15."""
    images = [CUT, COPY, PASTE, ABOUT]
    for art in images:
        assert len(art) == 15 and all(len(r) == 16 for r in art)
    return [[INK[c] for art in images for c in art[y]] for y in range(15)]


def pack_rows(rows, bits):
    """Bottom-up DIB rows, each padded to a multiple of four bytes."""
    out = bytearray()
    for row in reversed(rows):
        acc = 0
        n = 0
        line = bytearray()
        for v in row:
            acc = (acc << bits) | v
            n += bits
            if n == 8:
                line.append(acc)
                acc = n = 0
        if n:
            line.append(acc << (8 - n))
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def palette_bytes(colours):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in colours)


def info_header(width, height, bits, image_size, colours_used=0):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 0, 0,
                       colours_used, 0)


def toolbar_bmp():
    rows = toolbar_pixels()
    pixels = pack_rows(rows, 4)
    assert len(pixels) == 480
    info = info_header(64, 15, 4, len(pixels)) + palette_bytes(PALETTE16)
    offset = 14 + len(info)
    file_header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return file_header + info + pixels, rows


# ---------------------------------------------------------------------------
# Icon: a small nearest-site diagram like the program draws, white cells with red
# edges and black sites, on a rounded square.

SITES = [(0.27, 0.30), (0.74, 0.24), (0.52, 0.60), (0.22, 0.80), (0.82, 0.76)]

# Faint tints keep neighbouring cells apart at 16 pixels where one edge pixel is
# all there is between them. Every value lies on the 6-level colour cube, so the
# 8-bit images carry exactly the colours of the 32-bit ones.
TINTS32 = [(255, 255, 204), (204, 255, 255), (255, 255, 255), (204, 255, 204), (255, 204, 255)]
TINTS4 = [11, 14, 15, 10, 15]   # yellow, cyan, white, green, white
EDGE32, EDGE4 = (255, 0, 0), 9
SITE32, SITE4 = (0, 0, 0), 0
FRAME32, FRAME4 = (51, 51, 51), 8


def cube_palette():
    colours = list(PALETTE16)
    levels = [0, 51, 102, 153, 204, 255]
    colours += [(r, g, b) for r in levels for g in levels for b in levels]
    colours += [(8 + 10 * i, 8 + 10 * i, 8 + 10 * i) for i in range(24)]
    assert len(colours) == 256
    return colours


def nearest_two(px, py):
    d = sorted((math.hypot(px - sx, py - sy), i) for i, (sx, sy) in enumerate(SITES))
    return d[0][1], d[0][0], d[1][0]


def classify(px, py, size):
    """What covers the point (px, py) in unit coordinates at an image of `size`
    pixels: None outside the rounded square, else 'frame', 'site', 'edge' or a cell."""
    px_unit = 1.0 / size
    radius = max(2.0, size / 8.0) * px_unit
    # Signed distance from the rounded square that fills the image.
    qx = abs(px - 0.5) - (0.5 - radius)
    qy = abs(py - 0.5) - (0.5 - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    if outside > 0.0:
        return None
    frame = max(1.0, size / 24.0) * px_unit
    if outside > -frame:
        return 'frame'
    cell, d1, d2 = nearest_two(px, py)
    dot = max(1.2, size / 14.0) * px_unit
    if d1 < dot:
        return 'site'
    # (d2 - d1) / 2 approximates the distance to the bisector near it.
    line = max(0.5, size / 56.0) * px_unit
    if (d2 - d1) * 0.5 < line:
        return 'edge'
    return cell


def render_rgba(size):
    """Rows of (r, g, b, a), 4 x 4 samples per pixel."""
    n = 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    what = classify((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size, size)
                    if what is None:
                        continue
                    c = {'frame': FRAME32, 'site': SITE32, 'edge': EDGE32}.get(what)
                    if c is None:
                        c = TINTS32[what]
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
                    acc[3] += 1
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                k = acc[3]
                row.append(((acc[0] + k // 2) // k, (acc[1] + k // 2) // k, (acc[2] + k // 2) // k,
                            (255 * k + (n * n) // 2) // (n * n)))
        rows.append(row)
    return rows


def render_indexed4(size):
    """Rows of palette indices (None for transparent), one sample at each pixel's centre."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            what = classify((x + 0.5) / size, (y + 0.5) / size, size)
            if what is None:
                row.append(None)
            else:
                row.append({'frame': FRAME4, 'site': SITE4, 'edge': EDGE4}.get(what, None)
                           if isinstance(what, str) else TINTS4[what])
        rows.append(row)
    return rows


def quantise8(rgba_rows, palette):
    """Nearest palette entry for each pixel at least half covered, None for the rest."""
    cache = {}

    def nearest(c):
        if c not in cache:
            cache[c] = min(range(len(palette)),
                           key=lambda i: (sum((palette[i][k] - c[k]) ** 2 for k in range(3)), i))
        return cache[c]

    return [[nearest(p[:3]) if p[3] >= 128 else None for p in row] for row in rgba_rows]


def and_mask(opaque_rows):
    return pack_rows([[0 if o else 1 for o in row] for row in opaque_rows], 1)


def dib_icon_indexed(rows, bits, palette):
    size = len(rows)
    xor = pack_rows([[v if v is not None else 0 for v in row] for row in rows], bits)
    mask = and_mask([[v is not None for v in row] for row in rows])
    header = info_header(size, 2 * size, bits, len(xor) + len(mask))
    return header + palette_bytes(palette) + xor + mask


def dib_icon_32(rows):
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for (r, g, b, a) in row:
            xor += struct.pack('<BBBB', b, g, r, a)
    mask = and_mask([[p[3] > 0 for p in row] for row in rows])
    header = info_header(size, 2 * size, 32, len(xor) + len(mask))
    return header + bytes(xor) + mask


def png(rows):
    size_y = len(rows)
    size_x = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    ihdr = struct.pack('>IIBBBBB', size_x, size_y, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def ico():
    cube = cube_palette()
    images = []   # (size, colour count, bits, data)
    for size in (48, 32, 24, 16):
        images.append((size, 16, 4, dib_icon_indexed(render_indexed4(size), 4, PALETTE16)))
    for size in (48, 32, 24, 16):
        images.append((size, 0, 8, dib_icon_indexed(quantise8(render_rgba(size), cube), 8, cube)))
    images.append((256, 0, 32, png(render_rgba(256))))
    for size in (48, 32, 24, 16):
        images.append((size, 0, 32, dib_icon_32(render_rgba(size))))

    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, colours, bits, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    for image in images:
        out += image[3]
    return bytes(out)


# ---------------------------------------------------------------------------
# Previews: PNG copies at real size and enlarged, for looking at the art.

def write_preview(path, rgba_rows, scale):
    rows = [[p for p in row for _ in range(scale)] for row in rgba_rows for _ in range(scale)]
    with open(path, 'wb') as f:
        f.write(png(rows))


def previews(directory, toolbar_rows):
    os.makedirs(directory, exist_ok=True)
    bar = [[PALETTE16[v] + (255,) for v in row] for row in toolbar_rows]
    for scale in (1, 8):
        write_preview(os.path.join(directory, f'toolbar_x{scale}.png'), bar, scale)
    for size in (256, 48, 32, 24, 16):
        rgba = render_rgba(size)
        write_preview(os.path.join(directory, f'icon32_{size}.png'), rgba, 1)
        if size <= 48:
            write_preview(os.path.join(directory, f'icon32_{size}_x8.png'), rgba, 8)
            four = [[(PALETTE16[v] + (255,)) if v is not None else (0, 0, 0, 0) for v in row]
                    for row in render_indexed4(size)]
            write_preview(os.path.join(directory, f'icon4_{size}_x8.png'), four, 8)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.join(here, '..', 'res'))
    parser.add_argument('--preview')
    args = parser.parse_args()

    bmp, toolbar_rows = toolbar_bmp()
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, 'toolbar.bmp'), 'wb') as f:
        f.write(bmp)
    with open(os.path.join(args.out, 'Tesselo.ico'), 'wb') as f:
        f.write(ico())
    if args.preview:
        previews(args.preview, toolbar_rows)
    return 0


if __name__ == '__main__':
    sys.exit(main())
