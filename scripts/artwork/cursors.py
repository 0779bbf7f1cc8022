"""The stock cursors that Windows lacks. Each has both black and white, to show on any ground."""
from .canvas import *

PAINTS = {"#": BLACK, "o": WHITE}

POINTER = """
    #...........
    ##..........
    #o#.........
    #oo#........
    #ooo#.......
    #oooo#......
    #ooooo#.....
    #oooooo#....
    #ooooooo#...
    #oooooooo#..
    #ooooooooo#.
    #oooooo#####
    #ooo#oo#....
    #oo##oo#....
    #o#..#oo#...
    ##...#oo#...
    ......#oo#..
    .......##..."""

HAND = """
    .....##..........
    ....#oo#.........
    ....#oo#.........
    ....#oo#.........
    ....#oo#.........
    ....#oo###.......
    ....#oo#oo###....
    ....#oo#oo#oo###.
    .##.#oo#oo#oo#oo#
    #oo##oo#oo#oo#oo#
    #ooo#ooooooooooo#
    .#oo#ooooooooooo#
    .#oooooooooooooo#
    ..#ooooooooooooo#
    ..#ooooooooooooo#
    ...#ooooooooooo#.
    ....#oooooooooo#.
    .....#oooooooo#..
    .....##########..
    .....#oooooooo#..
    .....##########.."""

ROLLER = """
    .#############...
    #ooooooooooooo#..
    #ooooooooooooo###
    #ooooooooooooo#.#
    #ooooooooooooo#.#
    .#############..#
    ................#
    .......##########
    .......#.........
    .......#.........
    ......###........
    ......###........
    ......###........
    ......###........
    ......###........
    ......###........
    ......###........"""


def blank():
    return Canvas(32, 32)


def solid(*shapes):
    return blank().fill(union(*shapes), BLACK, False).outline(WHITE)


def hollow(shape):
    return blank().fill(shape, WHITE).outline(BLACK)


def magnifier():
    canvas = solid(ring(9.5, 9.5, 6, 8), stroke(3.6, (15.5, 15.5), (21.5, 21.5)))
    return canvas.fill(stroke(1, *arc(9.5, 9.5, 3.6, 190, 260)), WHITE, False)


def pencil():
    canvas = hollow(polygon((1, 21), (3, 14), (16, 1), (21, 6), (8, 19)))
    bands = union(stroke(0.8, (3, 14), (8, 19)), stroke(0.8, (13, 4), (18, 9)))
    return canvas.fill(union(bands, polygon((0, 22), (2, 17.5), (4.5, 20))), BLACK, False)


def brush():
    bristles = union(disc(7.2, 16.8, 3.4), polygon((1, 22), (4, 16), (9, 19.8)))
    return solid(bristles, polygon((9.5, 11.5), (21, 1), (23, 3), (12.5, 14.5)))


def watch():
    canvas = solid(disc(11.5, 12.5, 8.5), box(7, 1, 16, 24), box(19, 11, 22, 14))
    canvas.fill(disc(11.5, 12.5, 6.7), WHITE, False)
    return canvas.fill(union(box(11, 7, 12, 13), box(11, 12, 16, 13)), BLACK)


def four_arrows():
    def holds(x, y):
        across, along = sorted((abs(x - 11.5), abs(y - 11.5)))
        return across + along < 10.9 and (across < 0.5 or along > 6.5 and across < 4)

    return solid(holds)


def draw_all():
    """Each cursor with its hot spot."""
    pointing_left = transposed(HAND)
    sights = ring(11.5, 11.5, 8.5, 10.3), ring(11.5, 11.5, 4, 5.5), disc(11.5, 11.5, 1.5)
    bar = stroke(3, (5.5, 5.5), (17.5, 17.5))
    return {
        "blank": (blank(), (0, 0)),
        "bullseye": (solid(*sights), (11, 11)),
        "hand": (blank().stamp(HAND, PAINTS), (5, 0)),
        "magnifier": (magnifier(), (9, 9)),
        "no_entry": (solid(ring(11.5, 11.5, 7.3, 10.3), bar), (11, 11)),
        "paint_brush": (brush(), (1, 21)),
        "pencil": (pencil(), (1, 20)),
        "point_left": (blank().stamp(pointing_left, PAINTS), (0, 5)),
        "point_right": (blank().stamp(mirrored(pointing_left), PAINTS), (20, 5)),
        "right_arrow": (blank().stamp(mirrored(POINTER), PAINTS), (11, 0)),
        "roller": (blank().stamp(ROLLER, PAINTS, 1, 1).outline(WHITE), (8, 3)),
        "sizing": (four_arrows(), (11, 11)),
        "watch": (watch(), (11, 12)),
    }
