"""A small pixel canvas. A shape says whether it holds a point; a paint gives a point's colour."""
import math
from collections import Counter
from itertools import combinations, product

WHITE = "FFFFFF"
BLACK = "000000"
SUBPIXELS = [(i + 0.5) / 4 for i in range(4)]


def mix(first, second, amount):
    return tuple(round(a + (b - a) * amount) for a, b in zip(first, second))


def colour_at(paint, x, y):
    return paint(x, y) if callable(paint) else tuple(bytes.fromhex(paint))


def position_along(start, end, x, y):
    """0 at `start`, 1 at `end`, and no further."""
    dx, dy = end[0] - start[0], end[1] - start[1]
    return min(1, max(0, ((x - start[0]) * dx + (y - start[1]) * dy) / (dx * dx + dy * dy)))


def ramp(first, second, start, end):
    ends = bytes.fromhex(first), bytes.fromhex(second)
    return lambda x, y: mix(*ends, position_along(start, end, x, y))


def downwards(first, second, top, bottom):
    return ramp(first, second, (0, top), (0, bottom))


def box(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def ring(cx, cy, inner, outer):
    return lambda x, y: inner < math.hypot(x - cx, y - cy) <= outer


def stroke(width, *points):
    def near(start, end, x, y):
        t = position_along(start, end, x, y)
        nearest = [a + (b - a) * t for a, b in zip(start, end)]
        return math.dist(nearest, (x, y)) <= width / 2

    return lambda x, y: any(near(a, b, x, y) for a, b in zip(points, points[1:]))


def arc(cx, cy, radius, first_degrees, last_degrees):
    """Points for a stroke; angles run clockwise from three o'clock."""
    angles = map(math.radians, range(first_degrees, last_degrees + 1, 10))
    return [(cx + radius * math.cos(a), cy + radius * math.sin(a)) for a in angles]


def polygon(*points):
    def holds(x, y):
        edges = zip(points, points[1:] + points[:1])
        return sum((y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                   for (x0, y0), (x1, y1) in edges) % 2

    return holds


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = {}  # the others are transparent

    def points(self):
        return [(x, y) for y in range(self.height) for x in range(self.width)]

    def fill(self, shape, paint, smooth=True):
        """Smooths edges only over what is drawn already: a mask knows no half tones."""
        for x, y in self.points():
            cover = sum(shape(x + i, y + j) for i, j in product(SUBPIXELS, SUBPIXELS)) / 16
            colour = colour_at(paint, x + 0.5, y + 0.5)
            if smooth and (x, y) in self.pixels:
                self.pixels[x, y] = mix(self.pixels[x, y], colour, cover)
            elif cover >= 0.5:
                self.pixels[x, y] = colour
        return self

    def stamp(self, drawing, paints, left=0, top=0):
        """Each character of the drawing names a paint; '.' leaves the pixel alone."""
        for y, row in enumerate(drawing.split(), top):
            for x, mark in enumerate(row, left):
                if mark != ".":
                    self.pixels[x, y] = colour_at(paints[mark], x + 0.5, y + 0.5)
        return self

    def outline(self, paint):
        inside = set(self.pixels)
        for x, y in set(self.points()) - inside:
            if inside & {(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)}:
                self.pixels[x, y] = colour_at(paint, x, y)
        return self

    def reduced_to(self, count):
        """Merges the colours that are missed least until `count` are left, "none" included."""
        count -= len(self.pixels) < self.width * self.height
        uses = Counter(self.pixels.values())
        assert len(uses) >= count, f"only {len(uses)} of {count} colours"

        def loss(pair):
            a, b = pair
            return math.dist(a, b) ** 2 * uses[a] * uses[b] / (uses[a] + uses[b])

        while len(uses) > count:
            dropped, kept = sorted(min(combinations(sorted(uses), 2), key=loss), key=uses.get)
            self.pixels = {at: kept if c == dropped else c for at, c in self.pixels.items()}
            uses[kept] += uses.pop(dropped)
        return self


def mirrored(drawing):
    return " ".join(row[::-1] for row in drawing.split())


def upside_down(drawing):
    return " ".join(reversed(drawing.split()))


def transposed(drawing):
    return " ".join("".join(column) for column in zip(*drawing.split()))
