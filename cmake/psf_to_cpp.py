#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns 8x8 PSF1 console fonts into the emulated PC's ROM font: one 8-byte
glyph for each of the 256 codes of code page 862, found through the fonts'
Unicode tables. Codes 1 to 31 and 127 take the IBM PC symbol glyphs.

usage: psf_to_cpp.py MAIN_FONT OUT [BOX_FONT [MORE_FONTS...]]

The main font (Debian's Hebrew-VGA8) holds the Hebrew letters, but like the
other VGA8 fonts of its set it draws the double-line box characters with the
single-line glyphs. When BOX_FONT is given, the box drawing and block
characters (U+2500 to U+259F) come from it instead, so that a double frame
looks double as on the PC. A character the main font lacks (a few IBM
symbols, the Greek letters) is taken from the further fonts, in order."""
import gzip
import struct
import sys

IBM_LOW = [0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB,
           0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C,
           0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194,
           0x25B2, 0x25BC]


def code_points():
    cps = []
    for code in range(256):
        if code < 32:
            cps.append(IBM_LOW[code])
        elif code == 127:
            cps.append(0x2302)
        elif code < 128:
            cps.append(code)
        else:
            cps.append(ord(bytes([code]).decode("cp862")))
    return cps


def load_font(src):
    """Returns (glyph bytes, {code point: glyph number}) of a PSF1 font."""
    data = gzip.open(src).read() if src.endswith(".gz") else open(src, "rb").read()
    if data[:2] != b"\x36\x04":
        sys.exit("not a PSF1 font: " + src)
    mode, height = data[2], data[3]
    if height != 8:
        sys.exit("the font must be 8 pixels high: " + src)
    count = 512 if mode & 1 else 256
    glyphs = data[4:4 + count * 8]
    table = {}
    if mode & 2:
        rest = data[4 + count * 8:]
        values = struct.unpack("<%dH" % (len(rest) // 2), rest[: len(rest) // 2 * 2])
        glyph = 0
        in_sequence = False
        for v in values:
            if v == 0xFFFF:
                glyph += 1
                in_sequence = False
            elif v == 0xFFFE:
                in_sequence = True
            elif not in_sequence:
                table.setdefault(v, glyph)
    return glyphs, table


def main():
    src, out = sys.argv[1], sys.argv[2]
    fonts = [load_font(src)]
    extra = [load_font(a) for a in sys.argv[3:]]
    box = extra[0] if extra else None
    fonts += extra
    lines = []
    missing = []
    for code, cp in enumerate(code_points()):
        order = [box] + fonts if box and 0x2500 <= cp <= 0x259F else fonts
        found = next(((g, t[cp]) for g, t in order if cp in t), None)
        if code == 0 or cp == 0x20:
            rows = [0] * 8
        elif found:
            glyphs, g = found
            rows = list(glyphs[g * 8:g * 8 + 8])
        else:
            missing.append(code)
            # A glyph the font lacks is shown as a small box, never as a blank.
            rows = [0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00]
        lines.append("    {{" + ", ".join("0x%02X" % r for r in rows) + "}},  // %d U+%04X" % (code, cp))
    with open(out, "w") as f:
        f.write("// Generated from %s; do not edit.\n" % " and ".join(a.split("/")[-1] for a in sys.argv[1:2] + sys.argv[3:]))
        f.write("// Codes without a glyph in the font: %s\n" % (missing or "none"))
        f.write("#include \"pc/font.h\"\n\nnamespace pc {\n\n")
        f.write("const std::array<Glyph, 256> kRomFont = {{\n")
        f.write("\n".join(lines))
        f.write("\n}};\n\n}  // namespace pc\n")


if __name__ == "__main__":
    main()
