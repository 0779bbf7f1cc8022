"""The icons and the two bitmaps that programs carry as resources."""
from .canvas import *


def badge(rim, light, dark, symbol):
    canvas = Canvas(32, 32).fill(disc(16, 16, 15), rim)
    return canvas.fill(disc(16, 16, 14), downwards(light, dark, 2, 30)).fill(symbol, WHITE)


def warning():
    corners = (16, 4.5), (28.5, 27), (3.5, 27)

    def triangle(rounding):
        return union(polygon(*corners), stroke(rounding, *corners, corners[0]))

    canvas = Canvas(32, 32).fill(triangle(6), "B57A0C")
    canvas.fill(triangle(4), downwards("FFE27A", "F7B825", 3, 29))
    return canvas.fill(union(stroke(3.4, (16, 11.5), (16, 18.5)), disc(16, 24, 2)), "3B2F14")


def draw_icons():
    cross = union(stroke(3.4, (11, 11), (21, 21)), stroke(3.4, (21, 11), (11, 21)))
    letter_i = union(disc(16, 9, 2.3), stroke(4, (16, 15), (16, 23)))
    hook = arc(16, 12, 4.2, 190, 410) + [(16, 17.4), (16, 18.6)]
    question_mark = union(stroke(3.2, *hook), disc(16, 23.8, 2))
    letter_q = union(ring(16, 15.5, 4.8, 8.2), stroke(3.2, (17.5, 18), (23, 24)))
    return {
        "error": badge("A01C24", "F4666B", "D22730", cross),
        "information": badge("1A4F9C", "62A9F5", "2670D2", letter_i),
        "program": badge("4A2C91", "9B7BEA", "6742C4", letter_q),
        "question": badge("14706E", "45C4BC", "1B928F", question_mark),
        "warning": warning(),
    }


def draw_bitmaps():
    greys = {"t": BLACK, "s": "808080", "f": "C0C0C0", "h": WHITE}
    return {
        "disabled_button": Canvas(8, 8).stamp("thththth hthththt " * 4, greys),
        "standard_colours": Canvas(4, 1).stamp("tsfh", greys),
    }
