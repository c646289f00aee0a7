#!/usr/bin/env python3
"""Draws the about box's picture: bundles of fine, flowing coloured lines summed
over a dark background, the way the painter's brush lays them down, and writes
it as an XPM beside this script (corveldata.xpm). Plain Python, no libraries.
Run it again after changing the drawing; the picture is checked in."""
import math
import os

W, H = 300, 110
BACKGROUND = (42, 40, 38)  # the about box's own background

# Each bundle: a colour and a wave the bundle's lines follow, with a spread.
BUNDLES = [
    ((244, 78, 21), 0.45, 1.7, 0.0, 30.0, 14.0),
    ((250, 170, 40), 0.50, 1.3, 1.4, 24.0, 10.0),
    ((40, 170, 190), 0.55, 2.1, 2.6, 20.0, 12.0),
    ((170, 60, 150), 0.40, 1.1, 4.1, 26.0, 9.0),
]
LINES_PER_BUNDLE = 14


def draw():
    acc = [[0.0, 0.0, 0.0] for _ in range(W * H)]
    for colour, centre, freq, phase, amp, spread in BUNDLES:
        for i in range(LINES_PER_BUNDLE):
            t = i / (LINES_PER_BUNDLE - 1) - 0.5
            offset = t * spread
            twist = 0.6 * t
            strength = 0.16 * (1.0 - 1.4 * abs(t))
            steps = W * 4
            for s in range(steps):
                u = s / (steps - 1)
                x = 10 + u * (W - 20)
                # The line fades in and out at its ends, like a stroke.
                fade = math.sin(math.pi * u) ** 0.7
                y = (H * centre + amp * math.sin(2 * math.pi * freq * u + phase + twist)
                     + offset * (0.4 + math.sin(math.pi * u)))
                splat(acc, x, y, colour, strength * fade / 2.0)
    return acc


def splat(acc, x, y, colour, weight):
    """Adds the colour at a sub-pixel place, shared by the four pixels around it."""
    x0, y0 = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - x0, y - y0
    for dx, dy, w in ((0, 0, (1 - fx) * (1 - fy)), (1, 0, fx * (1 - fy)),
                      (0, 1, (1 - fx) * fy), (1, 1, fx * fy)):
        px, py = x0 + dx, y0 + dy
        if 0 <= px < W and 0 <= py < H:
            p = acc[py * W + px]
            for c in range(3):
                p[c] += colour[c] * w * weight


STEP = 17  # the light added is kept in steps: few enough colours for two-character codes


def shade(ground, light):
    """The ground plus the light in whole steps; the bare ground stays exact so
    that the picture meets the about box's background without a seam."""
    return min(255, ground + STEP * round(light / STEP))


def write_xpm(acc, path):
    pixels = []
    for p in acc:
        pixels.append(tuple(shade(BACKGROUND[c], p[c]) for c in range(3)))
    colours = sorted(set(pixels))
    chars = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')
    codes = {}
    for n, colour in enumerate(colours):
        codes[colour] = chars[n // len(chars)] + chars[n % len(chars)]
    lines = ["/* XPM */", "static const char *corveldata[] = {",
             '"%d %d %d 2",' % (W, H, len(colours))]
    for colour in colours:
        lines.append('"%s c #%02X%02X%02X",' % ((codes[colour],) + colour))
    for y in range(H):
        row = "".join(codes[pixels[y * W + x]] for x in range(W))
        lines.append('"%s"%s' % (row, "," if y < H - 1 else ""))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_xpm(draw(), os.path.join(here, "corveldata.xpm"))
