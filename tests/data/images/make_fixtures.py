#!/usr/bin/env python3
"""Writes the small decoder fixtures of this folder with exactly known pixels."""
import struct
import subprocess
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(path, width, height, depth, color_type, rows, extra=b""):
    raw = b"".join(b"\x00" + r for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)
    return data


RGBA = [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0), (10, 20, 30, 40)]

rgba8 = png("rgba8.png", 2, 2, 8, 6, [bytes(RGBA[0] + RGBA[1]), bytes(RGBA[2] + RGBA[3])])
png("rgba16.png", 2, 2, 16, 6,
    [b"".join(struct.pack(">HHHH", *[c * 257 for c in p]) for p in RGBA[0:2]),
     b"".join(struct.pack(">HHHH", *[c * 257 for c in p]) for p in RGBA[2:4])])
png("rgb8.png", 2, 1, 8, 2, [bytes((1, 2, 3, 4, 5, 6))])
# Palette of three colours, the first two with transparency 0 and 128, the third opaque.
plte = chunk(b"PLTE", bytes((255, 0, 0, 0, 255, 0, 0, 0, 255)))
trns = chunk(b"tRNS", bytes((0, 128)))
png("palette_trns.png", 3, 1, 8, 3, [bytes((0, 1, 2))], plte + trns)
png("gray8.png", 2, 2, 8, 0, [bytes((0, 128)), bytes((255, 64))])
# 4-bit grey 0, 5, 15 expands to 0, 85, 255.
png("gray4.png", 3, 1, 4, 0, [bytes((0x05, 0xF0))])
png("gray_alpha.png", 2, 1, 8, 4, [bytes((100, 200, 50, 0))])
with open("truncated.png", "wb") as f:
    f.write(rgba8[: len(rgba8) // 2])
with open("garbage.png", "wb") as f:
    f.write(bytes((i * 37 + 11) & 0xFF for i in range(300)))
subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=0x3366CC:s=16x8",
                "-frames:v", "1", "-q:v", "2", "solid.jpg"], check=True)
