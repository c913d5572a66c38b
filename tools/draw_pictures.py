#!/usr/bin/env python3
"""Draw the editor's pictures and write them as PNG files.

Every picture is drawn here pixel by pixel, from ASCII pixel maps or from
simple geometric primitives, so the repository holds the source of its art
and needs nothing but the Python standard library to rebuild it.

Run from anywhere:  python3 tools/draw_pictures.py
"""

import math
import struct
import zlib
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
IMAGES = REPO / "src" / "resources" / "images"
ICONS = REPO / "src" / "resources" / "icons"

CLEAR = (0, 0, 0, 0)
MAX_COLOURS = 16


def rgb(hex_code):
    """Turn '#RRGGBB' into an opaque RGBA tuple."""
    value = int(hex_code.lstrip("#"), 16)
    return (value >> 16, (value >> 8) & 0xFF, value & 0xFF, 255)


def mix(a, b, t):
    """Blend colour a towards colour b by fraction t (used for edge shades)."""
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, canvas):
    """Write the canvas as an indexed-colour PNG.

    Indexed colour keeps files tiny and proves the palette limit: the
    writer refuses a picture with more than MAX_COLOURS colours.
    """
    palette = sorted(set(canvas.pixels), key=lambda c: (c[3] != 0, c))
    if len(palette) > MAX_COLOURS:
        raise ValueError(f"{path.name}: {len(palette)} colours, limit {MAX_COLOURS}")
    index = {colour: i for i, colour in enumerate(palette)}
    depth = next(d for d in (1, 2, 4, 8) if len(palette) <= 1 << d)
    per_byte = 8 // depth

    raw = bytearray()
    for y in range(canvas.height):
        row = [index[c] for c in canvas.pixels[y * canvas.width : (y + 1) * canvas.width]]
        row += [0] * (-len(row) % per_byte)
        raw.append(0)  # filter type "none": the palette data compresses well as is
        for i in range(0, len(row), per_byte):
            byte = 0
            for value in row[i : i + per_byte]:
                byte = (byte << depth) | value
            raw.append(byte)

    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, depth, 3, 0, 0, 0)
    plte = b"".join(bytes(c[:3]) for c in palette)
    alphas = bytes(c[3] for c in palette).rstrip(b"\xff")
    data = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"PLTE", plte)
    if alphas:
        data += _chunk(b"tRNS", alphas)
    data += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    size = f"{canvas.width}x{canvas.height}"
    print(f"wrote {path.relative_to(REPO)} ({size}, {len(palette)} colours)")


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.width = width
        self.height = height
        self.pixels = [fill] * (width * height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        """Fill the half-open box [x0, x1) x [y0, y1)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, colour)

    def pixel_map(self, rows, palette, x0=0, y0=0):
        """Paint an ASCII pixel map; characters missing from the palette stay untouched."""
        for dy, row in enumerate(rows):
            for dx, key in enumerate(row):
                if key in palette:
                    self.put(x0 + dx, y0 + dy, palette[key])

    def fill(self, inside, colour):
        """Fill every pixel whose centre passes `inside(x, y)` (hard edges)."""
        for y in range(self.height):
            for x in range(self.width):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def fill_smooth(self, inside, levels, samples=4):
        """Fill a shape with a few fixed edge shades.

        Each pixel is sampled on a samples x samples grid; the covered
        fraction picks the last of `levels`, (minimum coverage, colour)
        pairs in rising order, that it reaches. Fixed shades keep curves
        smooth without blowing the palette limit.
        """
        offsets = [(i + 0.5) / samples for i in range(samples)]
        for y in range(self.height):
            for x in range(self.width):
                hits = sum(inside(x + ox, y + oy) for oy in offsets for ox in offsets)
                coverage = hits / (samples * samples)
                reached = [colour for minimum, colour in levels if coverage >= minimum]
                if reached:
                    self.put(x, y, reached[-1])


# The ammunition maps use shade keys, not colours, so one drawing serves both the
# plain ("off") and the highlighted ("on") state:
#   o outline, 1 dark, 2 mid, 3 light, 4 highlight, . transparent.
# Shading is lightest left of centre and darkest on the right, which makes
# the bodies read as round tubes lit from the upper left.

MAUVE = {
    "o": rgb("#2E1430"),
    "1": rgb("#6A3766"),
    "2": rgb("#955A8E"),
    "3": rgb("#BC84B3"),
    "4": rgb("#E4BEDC"),
}
GREEN = {
    "o": rgb("#0A3010"),
    "1": rgb("#1C7A26"),
    "2": rgb("#2FB23C"),
    "3": rgb("#6DE46C"),
    "4": rgb("#CBFFC4"),
}

MISSILE = [
    ".......oo.......",
    "......o42o......",
    "......o42o......",
    ".....o3421o.....",
    ".....o3421o.....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "....o111111o....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "....o343221o....",
    "...oo343221oo...",
    "..o2o343221o1o..",
    ".o22o343221o11o.",
    "o222o343221o111o",
    "o222o343221o111o",
    "o222o343221o111o",
    "o222o343221o111o",
    "o222o343221o111o",
    "oooooooooooooooo",
    ".....o3221o.....",
    "....o332211o....",
    "....oooooooo....",
    ".....344443.....",
    "......3443......",
    ".......33.......",
]

SUPER_MISSILE = [
    "...............oo...............",
    "..............o42o..............",
    ".............o3421o.............",
    "............o343221o............",
    "...........o34432211o...........",
    "..........o3443322211o..........",
    "..........o3443322211o..........",
    ".........o344433222111o.........",
    ".........o344433222111o.........",
    ".........o344433222111o.........",
    ".........o344433222111o.........",
    ".........o344433222111o.........",
    "..........oooooooooooo..........",
    "..........o1111111111o..........",
    "..........o1111111111o..........",
    "..........oooooooooooo..........",
    "..........o3443322211o..........",
    "..........o3443322211o..........",
    ".........oo3443322211oo.........",
    "........o2o3443322211o1o........",
    ".......o22o3443322211o11o.......",
    "......o222o3443322211o111o......",
    ".....o2222o3443322211o1111o.....",
    ".....o2222o3443322211o1111o.....",
    ".....o2222o3443322211o1111o.....",
    ".....o2222o3443322211o1111o.....",
    ".....o2222o3443322211o1111o.....",
    ".....oooooooooooooooooooooo.....",
    "............o332211o............",
    "...........o33322111o...........",
    "...........oooooooooo...........",
]

# Cap, fuse and spark drawn over the top of the power bomb's sphere.
BOMB_TOP = [
    "......................3.........",
    "......................4.........",
    "..................3..343..3.....",
    "...................3.444.3......",
    "................33434444434.....",
    "...............o.....444........",
    "..............o.....3.4.3.......",
    "...........oooooooo..3.4..3.....",
    "...........o343221o.....3.......",
    "...........o343221o.............",
    "...........oooooooo.............",
]


def draw_missile(palette):
    canvas = Canvas(48, 32)
    canvas.pixel_map(MISSILE, palette, x0=16, y0=0)
    return canvas


def draw_super_missile(palette):
    canvas = Canvas(32, 32)
    canvas.pixel_map(SUPER_MISSILE, palette)
    return canvas


def draw_power_bomb(palette):
    canvas = Canvas(32, 32)
    cx, cy, radius = 16.0, 20.0, 11.3
    # Light comes from the upper left and slightly towards the viewer.
    light = (-0.55, -0.6, 0.58)
    for y in range(32):
        for x in range(32):
            dx = (x + 0.5 - cx) / radius
            dy = (y + 0.5 - cy) / radius
            distance = math.hypot(dx, dy)
            if distance > 1:
                continue
            if distance > 1 - 1.1 / radius:
                canvas.put(x, y, palette["o"])
                continue
            dz = math.sqrt(1 - distance * distance)
            brightness = dx * light[0] + dy * light[1] + dz * light[2]
            key = "1" if brightness < 0.2 else "2" if brightness < 0.55 else "3"
            # A small glint sits where the light reflects straight back.
            if math.hypot(dx + 0.38, dy + 0.42) < 0.2:
                key = "4"
            canvas.put(x, y, palette[key])
    canvas.pixel_map(BOMB_TOP, palette)
    return canvas


FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
}


def draw_u_turn_arrow(canvas, colour, flip_row):
    """Draw a 2-pixel U-turn arrow whose head points left.

    The top arrow runs left along its lower leg, turns up on the right and
    comes back along the upper leg to a left-pointing head. `flip_row`
    maps each row so the bottom arrow is the top one mirrored vertically.
    """

    def box(x0, y0, x1, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                canvas.put(x, flip_row(y), colour)

    box(7, 5, 20, 7)  # upper leg, carrying the head
    box(20, 6, 22, 13)  # bend: rounded by leaving the outer corners empty
    box(19, 5, 21, 6)
    box(19, 13, 21, 14)
    box(5, 12, 20, 14)  # lower leg
    for d in range(4):  # head: each column one pixel taller on both sides
        box(3 + d, 5 - d, 4 + d, 7 + d)


def draw_auto(colour):
    canvas = Canvas(26, 44, rgb("#000000"))
    draw_u_turn_arrow(canvas, colour, lambda y: y)
    draw_u_turn_arrow(canvas, colour, lambda y: 43 - y)
    for i, letter in enumerate("AUTO"):
        canvas.pixel_map(FONT[letter], {"#": colour}, x0=1 + 6 * i, y0=18)
    return canvas


# The window icon is a white question mark on a chip on a green circuit board.

BOARD = rgb("#17663A")
BOARD_EDGE = rgb("#0C4226")
TRACE = rgb("#46B060")
PAD = rgb("#E0B040")
PAD_HOLE = rgb("#6B4A12")
CHIP = rgb("#25272D")
CHIP_RIM = rgb("#474B55")
PIN = rgb("#C4C8D0")
PIN_SHADE = rgb("#7C818C")
WHITE = rgb("#FFFFFF")
# Fixed edge shades for the question mark's curves (white fading into the chip).
MARK_LEVELS = [(0.25, mix(CHIP, WHITE, 0.4)), (0.5, mix(CHIP, WHITE, 0.7)), (0.8, WHITE)]

# At 16 and 32 pixels a sampled curve smears into grey steps, so there the
# mark is a hand-placed glyph of whole white pixels.
MARK_16 = [
    ".####.",
    "##..##",
    "....##",
    "...##.",
    "..##..",
    "......",
    "..##..",
]
MARK_32 = [
    "...#####...",
    ".#########.",
    "####...####",
    "###.....###",
    "........###",
    ".......####",
    "......####.",
    ".....####..",
    "....####...",
    "....###....",
    "....###....",
    "...........",
    "....###....",
    "....###....",
    "....###....",
]

# Each size has its own integer geometry so edges land on pixel boundaries.
#   chip: body box (x0, y0, x1, y1), half-open; bevel: lit edge width
#   pins: per side (count, width, gap, length); trace: trace width
#   pads: (radius, far centre, near centre or None), distances from the
#         board edge; neighbouring pads alternate between the two so that
#         big pads fit a tight pin pitch; None = traces run to the edge
#   holes: corner mounting holes (centre, radius) or None
#   corner: board corner radius; mark: a glyph, or the question mark's
#         geometry (see draw_mark)
ICON_GEOMETRY = {
    16: dict(
        chip=(3, 3, 13, 13),
        bevel=0,
        pins=(3, 2, 1, 1),
        trace=2,
        pads=None,
        holes=None,
        corner=2,
        mark=MARK_16,
    ),
    32: dict(
        chip=(6, 6, 26, 26),
        bevel=1,
        pins=(4, 2, 2, 2),
        trace=2,
        pads=None,
        holes=None,
        corner=4,
        mark=MARK_32,
    ),
    48: dict(
        chip=(11, 11, 37, 37),
        bevel=1,
        pins=(5, 2, 3, 3),
        trace=2,
        pads=(2, 4, None),
        holes=(5, 2.5),
        corner=6,
        mark=dict(cx=24, cy=21, radius=6, stroke=4, stem_end=30, dot=(32, 36)),
    ),
    64: dict(
        chip=(15, 15, 49, 49),
        bevel=2,
        pins=(6, 2, 4, 3),
        trace=2,
        pads=(2.5, 5, 9.5),
        holes=(7, 3.5),
        corner=8,
        mark=dict(cx=32, cy=28, radius=7, stroke=6, stem_end=40, dot=(42, 48)),
    ),
    128: dict(
        chip=(30, 30, 98, 98),
        bevel=3,
        pins=(7, 4, 5, 7),
        trace=2,
        pads=(4, 10, 18),
        holes=(14, 7),
        corner=16,
        mark=dict(cx=64, cy=56, radius=15, stroke=12, stem_end=80, dot=(84, 96)),
    ),
    256: dict(
        chip=(60, 60, 196, 196),
        bevel=6,
        pins=(8, 8, 8, 14),
        trace=4,
        pads=(7, 20, 36),
        holes=(28, 13),
        corner=32,
        mark=dict(cx=128, cy=115, radius=34, stroke=22, stem_end=163, dot=(171, 193)),
    ),
}


def pin_spans(lo, hi, count, width, gap):
    """Start/end of each pin along a chip side, centred on [lo, hi)."""
    total = count * width + (count - 1) * gap
    start = lo + (hi - lo - total) // 2
    return [(start + i * (width + gap), start + i * (width + gap) + width) for i in range(count)]


def board_rim(size):
    return max(1, size // 32)


def draw_board(canvas, size, corner):
    """Green board with rounded corners and a darker rim."""
    c = corner

    def inside(x, y, inset):
        # Distance from the rounded-square outline, inset pixels inwards.
        nx = min(max(x, c), size - c)
        ny = min(max(y, c), size - c)
        return math.hypot(x - nx, y - ny) <= c - inset

    canvas.fill(lambda x, y: inside(x, y, 0), BOARD_EDGE)
    canvas.fill(lambda x, y: inside(x, y, board_rim(size)), BOARD)


def rotate(x, y, quarter_turns, size):
    """Rotate pixel (x, y) by quarter turns about the picture centre."""
    for _ in range(quarter_turns):
        x, y = size - 1 - y, x
    return x, y


def draw_pad(box, cx, cy, radius):
    """Gold solder pad with a dark drill hole, as a disc of whole pixels."""
    reach = math.ceil(radius)
    for y in range(math.floor(cy) - reach, math.ceil(cy) + reach):
        for x in range(math.floor(cx) - reach, math.ceil(cx) + reach):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius:
                box(x, y, x + 1, y + 1, PAD_HOLE if d <= radius * 0.45 else PAD)


def draw_board_side(box, size, g):
    """Pins, traces and pads of the chip's top side.

    The other three sides are the same drawing turned by quarter turns,
    which keeps the icon symmetric at every size.
    """
    x0, y0, x1, _ = g["chip"]
    count, width, gap, length = g["pins"]
    rim = board_rim(size)
    for i, (a, b) in enumerate(pin_spans(x0, x1, count, width, gap)):
        tw = g["trace"]
        t0 = a + (width - tw) // 2
        if g["pads"]:
            radius, far, near = g["pads"]
            centre = far if near is None or i % 2 == 0 else near
            box(t0, math.floor(centre), t0 + tw, y0 - length, TRACE)
            draw_pad(box, (a + b) / 2, centre, radius)
        else:
            box(t0, rim, t0 + tw, y0 - length, TRACE)
        box(a, y0 - length, b, y0, PIN)
        # The pin's root is in the chip's shadow.
        box(a, y0 - max(1, length // 3), b, y0, PIN_SHADE)
    if g["holes"]:
        centre, radius = g["holes"]
        draw_pad(box, centre, centre, radius)


def draw_chip_and_traces(canvas, size, g):
    for side in range(4):

        def box(bx0, by0, bx1, by1, colour, side=side):
            for y in range(by0, by1):
                for x in range(bx0, bx1):
                    canvas.put(*rotate(x, y, side, size), colour)

        draw_board_side(box, size, g)

    x0, y0, x1, y1 = g["chip"]
    bevel = g["bevel"]
    canvas.rect(x0, y0, x1, y1, CHIP_RIM)
    canvas.rect(x0 + bevel, y0 + bevel, x1, y1, CHIP)
    # Only the top and left faces catch the light; their far ends are cut at 45 degrees.
    for i in range(bevel):
        canvas.rect(x1 - bevel + i, y0 + i, x1, y0 + i + 1, CHIP)
        canvas.rect(x0 + i, y1 - bevel + i, x0 + i + 1, y1, CHIP)


def draw_mark(canvas, m):
    """Question mark from a ring, a stem and a dot.

    The ring (centre cx, cy; radius to the middle of a stroke-wide band)
    is open in its lower-left quarter; its right side runs down into a
    vertical stem under the ring's centre that ends at stem_end, and the
    dot spans rows dot = (top, bottom). The table picks values whose
    straight edges fall on whole pixels and that keep the mark on the
    chip's flat face, inside its lit edge.
    """
    cx, cy, r, w = m["cx"], m["cy"], m["radius"], m["stroke"]
    outer, inner = r + w / 2, r - w / 2

    def inside(x, y):
        in_ring = inner <= math.hypot(x - cx, y - cy) <= outer and not (x < cx and y > cy)
        in_stem = cx - w / 2 <= x <= cx + w / 2 and cy + inner <= y <= m["stem_end"]
        dot_top, dot_bottom = m["dot"]
        in_dot = cx - w / 2 <= x <= cx + w / 2 and dot_top <= y <= dot_bottom
        return in_ring or in_stem or in_dot

    canvas.fill_smooth(inside, MARK_LEVELS)


def draw_icon(size):
    g = ICON_GEOMETRY[size]
    canvas = Canvas(size, size)
    draw_board(canvas, size, g["corner"])
    draw_chip_and_traces(canvas, size, g)
    mark = g["mark"]
    if isinstance(mark, dict):
        draw_mark(canvas, mark)
    else:
        x0, y0, x1, y1 = g["chip"]
        left = x0 + (x1 - x0 - len(mark[0])) // 2
        top = y0 + (y1 - y0 - len(mark)) // 2
        canvas.pixel_map(mark, {"#": WHITE}, left, top)
    return canvas


def main():
    for state, palette in (("Off", MAUVE), ("On", GREEN)):
        write_png(IMAGES / f"imgMissile{state}.png", draw_missile(palette))
        write_png(IMAGES / f"imgSuperMissile{state}.png", draw_super_missile(palette))
        write_png(IMAGES / f"imgPowerBomb{state}.png", draw_power_bomb(palette))
    write_png(IMAGES / "imgAutoOff.png", draw_auto(rgb("#29398C")))
    write_png(IMAGES / "imgAutoOn.png", draw_auto(rgb("#FFB500")))
    for size in ICON_GEOMETRY:
        write_png(ICONS / "hicolor" / f"{size}x{size}" / "quorvane-editor.png", draw_icon(size))
    # The window icon is the 32-pixel drawing, which already fits 16 colours.
    write_png(ICONS / "quorvane-editor.png", draw_icon(32))


if __name__ == "__main__":
    main()
