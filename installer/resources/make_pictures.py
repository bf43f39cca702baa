#!/usr/bin/env python3
"""Draws the installer's picture and button glyphs and writes them as PNG files beside this script.

The shapes are sampled 4x4 per pixel for smooth edges. Run it again after changing a drawing; the PNG
files are kept in the tree so that the build needs no Python.
"""
import math
import os
import struct
import zlib

SS = 4  # samples per pixel side


def png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(width)] for _ in range(height)]

    def fill(self, inside, color):
        """Paints colour (r, g, b[, a]) where inside(x, y) holds, x and y in pixel units."""
        r, g, b = color[:3]
        a = color[3] if len(color) > 3 else 255
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    cover = hits / (SS * SS) * a / 255.0
                    pr, pg, pb, pa = self.px[y][x]
                    na = cover + pa * (1 - cover)
                    if na > 0:
                        mix = lambda c, p: (c * cover + p * pa * (1 - cover)) / na
                        self.px[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), na)

    def gray(self):
        """The disabled look: grey, lighter and flatter."""
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = self.px[y][x]
                v = 0.3 * r + 0.59 * g + 0.11 * b
                v = 128 + (v - 128) * 0.45 + 20
                out.px[y][x] = (v, v, v, a)
        return out

    def rows(self):
        return [[(int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))) for (r, g, b, a) in row] for row in self.px]


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def ring(cx, cy, r0, r1, a0, a1):
    """Part of a ring between radii r0 and r1, angles a0..a1 in degrees (0 = right, 90 = up)."""
    def inside(x, y):
        dx, dy = x - cx, cy - y
        d = math.hypot(dx, dy)
        if not (r0 <= d <= r1):
            return False
        angle = math.degrees(math.atan2(dy, dx))
        return a0 <= angle <= a1
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def shrink(inside, dx0, dy0):
    return lambda x, y: inside(x - dx0, y - dy0)


def card_picture():
    """The card: an SD body with gold contacts and the antenna cap that sticks out of the slot."""
    c = Canvas(50, 82)
    # Antenna cap with its radio waves.
    c.fill(rounded(6, 2, 44, 30, 6), (30, 60, 120))
    c.fill(rounded(8, 4, 42, 28, 5), (52, 96, 170))
    for r0, r1 in ((4, 6), (8, 10), (12, 14)):
        c.fill(ring(25, 24, r0, r1, 50, 130), (235, 240, 255))
    c.fill(circle(25, 24, 2.2), (235, 240, 255))
    # Card body with the cut corner.
    body = polygon([(4, 30), (46, 30), (46, 80), (4, 80), (4, 40), (4, 30)])
    c.fill(body, (40, 40, 48))
    c.fill(polygon([(6, 32), (44, 32), (44, 78), (6, 78)]), (70, 72, 84))
    # Label.
    c.fill(rounded(9, 50, 41, 74, 2), (236, 233, 216))
    c.fill(rect(12, 54, 38, 57), (52, 96, 170))
    c.fill(rect(12, 60, 30, 62), (120, 120, 120))
    c.fill(rect(12, 65, 34, 67), (120, 120, 120))
    c.fill(rect(12, 69, 26, 71), (120, 120, 120))
    # Gold contacts under the cap.
    for i in range(7):
        x = 8 + i * 5
        c.fill(rect(x, 35, x + 3, 45), (214, 170, 60))
    return c


def driver_glyph():
    """A chip with its pins: the driver."""
    c = Canvas(20, 20)
    for i in range(4):
        p = 5 + i * 3
        c.fill(rect(p, 1, p + 1.6, 4), (150, 150, 150))
        c.fill(rect(p, 16, p + 1.6, 19), (150, 150, 150))
        c.fill(rect(1, p, 4, p + 1.6), (150, 150, 150))
        c.fill(rect(16, p, 19, p + 1.6), (150, 150, 150))
    c.fill(rounded(3.5, 3.5, 16.5, 16.5, 1.5), (30, 30, 36))
    c.fill(rounded(4.5, 4.5, 15.5, 15.5, 1), (64, 66, 80))
    c.fill(circle(7, 7, 1.1), (180, 180, 190))
    c.fill(ring(10, 12.5, 0.8, 2.2, 45, 135), (120, 200, 255))
    c.fill(ring(10, 12.5, 3.0, 4.4, 45, 135), (120, 200, 255))
    return c


def utility_glyph():
    """Signal bars: the utility that shows the link."""
    c = Canvas(20, 20)
    colors = [(40, 150, 60), (60, 170, 70), (80, 190, 80), (100, 210, 90)]
    for i, color in enumerate(colors):
        x = 2 + i * 4.5
        top = 15 - i * 4
        c.fill(rect(x, top, x + 3.5, 18), (20, 80, 30))
        c.fill(rect(x + 0.6, top + 0.6, x + 2.9, 17.4), color)
    return c


def exit_glyph():
    """An open door with an arrow leaving through it."""
    c = Canvas(20, 20)
    c.fill(rect(3, 2, 13, 18.5), (90, 60, 30))
    c.fill(rect(4, 3, 12, 18.5), (250, 250, 250))
    c.fill(polygon([(4, 3), (10, 5), (10, 19), (4, 18.5)]), (170, 110, 50))
    c.fill(circle(8.6, 11.5, 0.8), (250, 220, 80))
    c.fill(rect(11, 9.5, 16, 12.5), (200, 30, 30))
    c.fill(polygon([(15, 6.5), (19.5, 11), (15, 15.5)]), (200, 30, 30))
    return c


def side_by_side(images):
    out = Canvas(sum(i.w for i in images), max(i.h for i in images))
    x0 = 0
    for image in images:
        for y in range(image.h):
            for x in range(image.w):
                out.px[y][x0 + x] = image.px[y][x]
        x0 += image.w
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    exit_image = exit_glyph()
    for name, canvas in (
        ("Image1.png", card_picture()),
        ("BitBtn1.png", driver_glyph()),
        ("BitBtn2.png", utility_glyph()),
        ("BitBtn3.png", side_by_side([exit_image, exit_image.gray()])),
    ):
        png(os.path.join(here, name), canvas.w, canvas.h, canvas.rows())


if __name__ == "__main__":
    main()
