#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the sample library's pictures (title, splash/help screen, the slide of
shapes) in the four colours of the CGA graphics mode and writes them as PNG
files for vorur-make. Run it again after changing a drawing:
    python3 data/draw_pictures.py [FONT.psf.gz]
"""
import gzip
import math
import os
import struct
import sys
import zlib

CGA = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
       (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
       (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
       (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]
HERE = os.path.dirname(os.path.abspath(__file__))


def load_font(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    mode, height = data[2], data[3]
    count = 512 if mode & 1 else 256
    glyphs = data[4:4 + count * height]
    rest = data[4 + count * height:]
    values = struct.unpack("<%dH" % (len(rest) // 2), rest[: len(rest) // 2 * 2])
    table, glyph, seq = {}, 0, False
    for v in values:
        if v == 0xFFFF:
            glyph, seq = glyph + 1, False
        elif v == 0xFFFE:
            seq = True
        elif not seq:
            table.setdefault(v, glyph)
    return {cp: glyphs[g * 8:g * 8 + 8] for cp, g in table.items()}


class Canvas:
    def __init__(self, w, h, colours):
        self.w, self.h, self.colours = w, h, colours  # colours: CGA numbers of values 0..3
        self.px = [bytearray(w) for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y, c)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, c)

    def ring(self, cx, cy, rx, ry, width, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                inner = ((x - cx) / (rx - width)) ** 2 + ((y - cy) / (ry - width)) ** 2
                if d <= 1.0 and inner > 1.0:
                    self.put(x, y, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b))):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, thick=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(round(x), round(y), round(x) + thick - 1, round(y) + thick - 1, c)

    def text(self, font, x, y, visual, c, scale=1, shadow=None):
        """Writes characters left to right as given (screen order)."""
        for i, ch in enumerate(visual):
            g = font.get(ord(ch), bytes(8))
            for row in range(8):
                for bit in range(8):
                    if g[row] & (0x80 >> bit):
                        px, py = x + (i * 8 + bit) * scale, y + row * scale
                        if shadow is not None:
                            self.rect(px + 1, py + 1, px + scale, py + scale, shadow)
                        self.rect(px, py, px + scale - 1, py + scale - 1, c)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(b for v in row for b in CGA[self.colours[v]]) for row in self.px)

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def rtl(*segments):
    """A right-to-left line in screen order: segments in reading order, Hebrew
    ones reversed, Latin ones (marked with a leading '>') kept as they are."""
    out = ""
    for s in segments:
        out = (s[1:] if s.startswith(">") else s[::-1]) + out
    return out


def centred(canvas, font, y, visual, c, scale=1, shadow=None):
    canvas.text(font, (canvas.w - len(visual) * 8 * scale) // 2, y, visual, c, scale, shadow)


def title(font):
    # Palette 1, bright, on blue: 1 light cyan, 2 light magenta, 3 white.
    c = Canvas(320, 200, [1, 11, 13, 15])
    for y in range(0, 188, 12):
        for x in range(0 if (y // 12) % 2 else 6, 320, 12):
            c.put(x, y, 1)
    centred(c, font, 14, "VORUR", 3, scale=6, shadow=2)
    centred(c, font, 70, rtl("בינגו של מילים, צבעים ומספרים"), 1)
    # A small bingo card with a winning diagonal.
    x0, y0, cw, ch = 100, 88, 24, 18
    c.rect(x0 - 4, y0 - 4, x0 + 5 * cw + 4, y0 + 5 * ch + 4, 0)
    for i in range(5):
        c.rect(x0 + i * cw + 2, y0 + i * ch + 2, x0 + (i + 1) * cw - 2, y0 + (i + 1) * ch - 2, 2)
    for i in range(6):
        c.line(x0 + i * cw, y0, x0 + i * cw, y0 + 5 * ch, 1)
        c.line(x0, y0 + i * ch, x0 + 5 * cw, y0 + i * ch, 1)
    c.ellipse(x0 + 3 * cw + 12, y0 + 1 * ch + 9, 8, 6, 3)
    c.ellipse(x0 + 1 * cw + 12, y0 + 3 * ch + 9, 8, 6, 3)
    c.line(x0 + 6, y0 + 4, x0 + 5 * cw - 6, y0 + 5 * ch - 4, 3, thick=2)
    # Row 25 stays empty: the player writes its edition and "press a key" there.
    return c


def splash(font):
    # The help screen: palette 0, bright, on black: 1 light green, 2 light red, 3 yellow.
    c = Canvas(320, 200, [0, 10, 12, 14])
    c.rect(4, 4, 315, 195, 1)
    c.rect(6, 6, 313, 193, 0)
    centred(c, font, 14, rtl("וורור!"), 3, scale=3, shadow=2)
    centred(c, font, 44, rtl("משחק בינגו של שאלות ותשובות"), 1)
    lines = [
        (rtl("קראו את השאלה שמתחת ללוח,"), 3),
        (rtl("ומצאו את הריבוע של התשובה."), 3),
        ("", 0),
        (rtl(">Enter", " - בחירת הריבוע"), 1),
        (rtl("חיצים - הזזת הסמן"), 1),
        (rtl(">F1", " - המסך הזה"), 1),
        (rtl(">Esc", " - יציאה מהלוח"), 1),
        ("", 0),
        (rtl("שורה, טור או אלכסון מלאים:"), 2),
        (rtl("בינגו!"), 2),
    ]
    y = 64
    for visual, colour in lines:
        if visual:
            c.text(font, 300 - len(visual) * 8, y, visual, colour)
        y += 11
    centred(c, font, 180, rtl("לחצו על מקש כלשהו"), 3)
    return c


def shapes():
    # The slide: palette 0, bright, on blue: 1 light green, 2 light red, 3 yellow.
    c = Canvas(320, 180, [1, 10, 12, 14])
    G, R, Y = 1, 2, 3

    def tile(t):
        return 64 * ((t - 1) % 5), 36 * ((t - 1) // 5)

    def star(cx, cy, r, col):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.42
            pts.append((cx + 1.2 * rr * math.cos(a), cy + rr * math.sin(a)))
        c.polygon(pts, col)

    drawings = {}

    def d(t):
        def reg(f):
            drawings[t] = f
            return f
        return reg

    @d(1)  # circle
    def _(x, y): c.ellipse(x + 32, y + 18, 15, 12.5, R)
    @d(2)  # square
    def _(x, y): c.rect(x + 18, y + 6, x + 45, y + 29, G)
    @d(3)  # triangle
    def _(x, y): c.polygon([(x + 32, y + 5), (x + 50, y + 31), (x + 14, y + 31)], Y)
    @d(4)  # star
    def _(x, y): star(x + 32, y + 19, 14, Y)
    @d(5)  # heart
    def _(x, y):
        c.ellipse(x + 25, y + 12, 8.5, 7, R)
        c.ellipse(x + 39, y + 12, 8.5, 7, R)
        c.polygon([(x + 16.5, y + 14), (x + 47.5, y + 14), (x + 32, y + 32)], R)
    @d(6)  # house
    def _(x, y):
        c.rect(x + 18, y + 16, x + 46, y + 31, Y)
        c.polygon([(x + 13, y + 17), (x + 32, y + 4), (x + 51, y + 17)], R)
        c.rect(x + 29, y + 22, x + 35, y + 31, G)
        c.rect(x + 20, y + 19, x + 25, y + 23, 0)
        c.rect(x + 39, y + 19, x + 44, y + 23, 0)
    @d(7)  # tree
    def _(x, y):
        c.rect(x + 29, y + 20, x + 35, y + 32, R)
        c.ellipse(x + 32, y + 13, 14, 10, G)
    @d(8)  # sun
    def _(x, y):
        for i in range(8):
            a = i * math.pi / 4
            c.line(x + 32 + 12 * math.cos(a), y + 18 + 10 * math.sin(a),
                   x + 32 + 21 * math.cos(a), y + 18 + 15 * math.sin(a), Y, thick=2)
        c.ellipse(x + 32, y + 18, 10, 8, Y)
    @d(9)  # moon
    def _(x, y):
        c.ellipse(x + 30, y + 18, 14, 12, Y)
        c.ellipse(x + 38, y + 15, 12, 11, 0)
    @d(10)  # fish
    def _(x, y):
        c.ellipse(x + 28, y + 18, 15, 8, G)
        c.polygon([(x + 40, y + 18), (x + 52, y + 9), (x + 52, y + 27)], G)
        c.rect(x + 19, y + 15, x + 21, y + 17, 0)
        c.line(x + 26, y + 12, x + 26, y + 24, Y)
    @d(11)  # flower
    def _(x, y):
        c.line(x + 32, y + 18, x + 32, y + 33, G, thick=2)
        c.ellipse(x + 38, y + 28, 5, 2.5, G)
        for i in range(6):
            a = i * math.pi / 3
            c.ellipse(x + 32 + 8 * math.cos(a), y + 13 + 6 * math.sin(a), 5, 4, R)
        c.ellipse(x + 32, y + 13, 4.5, 3.5, Y)
    @d(12)  # apple
    def _(x, y):
        c.ellipse(x + 27, y + 20, 9, 10, R)
        c.ellipse(x + 37, y + 20, 9, 10, R)
        c.line(x + 32, y + 10, x + 33, y + 4, Y, thick=2)
        c.ellipse(x + 39, y + 7, 5, 2.5, G)
    @d(13)  # ball
    def _(x, y):
        c.ellipse(x + 32, y + 18, 15, 12.5, Y)
        c.line(x + 17, y + 18, x + 47, y + 18, R, thick=2)
        c.ring(x + 32, y + 18, 7, 12.5, 2, R)
    @d(14)  # umbrella
    def _(x, y):
        c.ellipse(x + 32, y + 16, 20, 11, R)
        c.rect(x + 10, y + 16, x + 54, y + 28, 0)
        for px in (18, 32, 46):
            c.ellipse(x + px, y + 16, 7, 2.5, 0)
        c.line(x + 32, y + 6, x + 32, y + 29, Y, thick=2)
        c.line(x + 28, y + 30, x + 32, y + 30, Y, thick=2)
        c.line(x + 27, y + 27, x + 27, y + 30, Y, thick=2)
    @d(15)  # boat
    def _(x, y):
        c.polygon([(x + 12, y + 24), (x + 52, y + 24), (x + 44, y + 32), (x + 20, y + 32)], R)
        c.line(x + 32, y + 4, x + 32, y + 24, Y, thick=2)
        c.polygon([(x + 35, y + 5), (x + 35, y + 22), (x + 50, y + 22)], Y)
        c.polygon([(x + 30, y + 8), (x + 30, y + 22), (x + 18, y + 22)], G)
    @d(16)  # car
    def _(x, y):
        c.rect(x + 10, y + 17, x + 54, y + 26, G)
        c.polygon([(x + 19, y + 17), (x + 24, y + 9), (x + 41, y + 9), (x + 47, y + 17)], G)
        c.rect(x + 25, y + 11, x + 31, y + 16, 0)
        c.rect(x + 34, y + 11, x + 41, y + 16, 0)
        c.ellipse(x + 20, y + 27, 5, 4.5, Y)
        c.ellipse(x + 44, y + 27, 5, 4.5, Y)
        c.rect(x + 51, y + 19, x + 54, y + 21, R)
    @d(17)  # cloud
    def _(x, y):
        for cx, cy, rx, ry in ((22, 21, 9, 7), (33, 15, 11, 9), (43, 21, 9, 7), (32, 24, 16, 6)):
            c.ellipse(x + cx, y + cy, rx, ry, Y)
    @d(18)  # rain
    def _(x, y):
        for cx, cy, rx, ry in ((24, 12, 8, 6), (34, 9, 9, 7), (42, 13, 7, 5), (33, 14, 13, 4)):
            c.ellipse(x + cx, y + cy, rx, ry, Y)
        for dx, dy in ((20, 21), (28, 24), (36, 21), (44, 24), (24, 29), (40, 29)):
            c.line(x + dx + 2, y + dy, x + dx, y + dy + 4, G, thick=2)
    @d(19)  # arrow
    def _(x, y):
        c.line(x + 12, y + 17, x + 40, y + 17, R, thick=3)
        c.polygon([(x + 38, y + 8), (x + 54, y + 18), (x + 38, y + 28)], R)
        c.polygon([(x + 10, y + 10), (x + 18, y + 10), (x + 22, y + 17), (x + 14, y + 17)], Y)
        c.polygon([(x + 10, y + 26), (x + 18, y + 26), (x + 22, y + 19), (x + 14, y + 19)], Y)
    @d(20)  # key
    def _(x, y):
        c.ring(x + 20, y + 18, 9, 8, 3, Y)
        c.rect(x + 28, y + 16, x + 52, y + 19, Y)
        c.rect(x + 44, y + 20, x + 46, y + 25, Y)
        c.rect(x + 49, y + 20, x + 51, y + 27, Y)
    @d(21)  # cup
    def _(x, y):
        c.ring(x + 43, y + 17, 7, 7, 3, G)
        c.polygon([(x + 17, y + 7), (x + 45, y + 7), (x + 41, y + 31), (x + 21, y + 31)], G)
        c.rect(x + 19, y + 8, x + 43, y + 11, Y)
    @d(22)  # ladder
    def _(x, y):
        c.rect(x + 22, y + 4, x + 24, y + 32, Y)
        c.rect(x + 40, y + 4, x + 42, y + 32, Y)
        for ry in range(8, 32, 6):
            c.rect(x + 25, ry + y, x + 39, ry + y + 1, R)
    @d(23)  # flag
    def _(x, y):
        c.rect(x + 16, y + 4, x + 18, y + 33, Y)
        c.rect(x + 19, y + 5, x + 50, y + 21, R)
        c.rect(x + 19, y + 11, x + 50, y + 14, G)
    @d(24)  # hat
    def _(x, y):
        c.ellipse(x + 32, y + 27, 22, 4, R)
        c.rect(x + 21, y + 8, x + 43, y + 26, R)
        c.rect(x + 21, y + 20, x + 43, y + 23, Y)
    @d(25)  # clock
    def _(x, y):
        c.ellipse(x + 32, y + 18, 16, 13, Y)
        c.ellipse(x + 32, y + 18, 13, 10.5, 0)
        for i in range(12):
            a = i * math.pi / 6
            c.rect(x + 32 + round(11 * math.cos(a)), y + 18 + round(9 * math.sin(a)),
                   x + 32 + round(11 * math.cos(a)), y + 18 + round(9 * math.sin(a)), G)
        c.line(x + 32, y + 18, x + 32, y + 10, R, thick=2)
        c.line(x + 32, y + 18, x + 39, y + 18, R, thick=2)

    for t in range(1, 26):
        drawings[t](*tile(t))
    return c


def main():
    font_path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts/Hebrew-VGA8.psf.gz"
    font = load_font(font_path)
    out = os.path.join(HERE, "pictures")
    os.makedirs(out, exist_ok=True)
    title(font).png(os.path.join(out, "title.png"))
    splash(font).png(os.path.join(out, "splash.png"))
    shapes().png(os.path.join(out, "shapes.png"))


if __name__ == "__main__":
    main()
