"""The pictures of the default art provider."""
from .canvas import *

INK = "3A4759"
STEEL = "8C9AAD"
BLUE, DEEP_BLUE, PALE_BLUE = "3584E4", "1A4F9C", "A9D0FA"
GREEN, DEEP_GREEN = "34B255", "1B7035"
RED = "DC3038"
AMBER, DEEP_AMBER, PALE_AMBER = "F2B33D", "9A6412", "FFE8A3"

ARROW = """
    ................
    .......##.......
    ......#oo#......
    .....#oooo#.....
    ....#oooooo#....
    ...#oooooooo#...
    ..#oooooooooo#..
    .#oooooooooooo#.
    .#####oooo#####.
    .....#oooo#.....
    .....#oooo#.....
    .....#oooo#.....
    .....#oooo#.....
    .....#oooo#.....
    .....######.....
    ................"""

BENT_ARROW = """
    ................
    .....##.........
    ....#oo#........
    ...#oooo#.......
    ..#oooooo#......
    .#oooooooo#.....
    #oooooooooo#....
    ####oooo####....
    ...#oooo#.......
    ...#oooo#######.
    ...#oooooooooo#.
    ...#oooooooooo#.
    ....#ooooooooo#.
    .....##########."""

FOLDER = """
    .#####..........
    #bbbbb#.........
    #bbbbbb########.
    #bbbbbbbbbbbbbb#
    ################
    #oooooooooooooo#
    #oooooooooooooo#
    #oooooooooooooo#
    #oooooooooooooo#
    #oooooooooooooo#
    #oooooooooooooo#
    #oooooooooooooo#
    .##############."""

OPEN_FOLDER = """
    .####...........
    #bbbb#..........
    #bbbbb#######...
    #bbbbbbbbbbbb#..
    #bbbbbbbbbbbb#..
    #bb#############
    #bb#ooooooooooo#
    #b#oooooooooooo#
    #b#ooooooooooo#.
    ##oooooooooooo#.
    ##ooooooooooo#..
    #oooooooooooo#..
    .############..."""

LARGE_FOLDER = """
    .######...........
    #bbbbbb#..........
    #bbbbbbb#########.
    #bbbbbbbbbbbbbbbb#
    ##################
    """ + "#oooooooooooooooo# " * 10 + ".################."

PAGE = """
    ########....
    #oooooo##...
    #oooooo#o#..
    #o----o#oo#.
    #oooooo#####
    #o----ooooo#
    #oooooooooo#
    #o--------o#
    #oooooooooo#
    #o--------o#
    #oooooooooo#
    #o------ooo#
    #oooooooooo#
    ############"""

BOOK = """
    .###########.
    #ss#oooooooo#
    #ss#oooooooo#
    #ss#oo====oo#
    #ss#oooooooo#
    #ss#oo====oo#
    #ss#oooooooo#
    #ss#oooooooo#
    #ss#oooooooo#
    #ss#oooooooo#
    #s###########
    ##wwwwwwwww#.
    ##wwwwwwwww#.
    .############"""

RIBBON = """
    ########
    #oooooo#
    #oooooo#
    #oooooo#
    #oooooo#
    #oooooo#
    #oooooo#
    #oooooo#
    #oooooo#
    #oo##oo#
    #o#..#o#
    ##....##
    #......#"""

HOUSE = """
    ........##........
    .......####..##...
    ......##oo##.##...
    .....##oooo####...
    ....##oooooo###...
    ...##oooooooo##...
    ..##oooooooooo##..
    .##oooooooooooo##.
    ####oooooooooo####
    ..##oooooooooo##..
    ..##oooooooooo##..
    ..##ooo####ooo##..
    ..##ooo####ooo##..
    ..##ooo####ooo##..
    ..##ooo####ooo##..
    ..##############..
    ..##############.."""

HALF_GEAR = """
    ................
    .......##.......
    ...#..####..#...
    ..###.####.###..
    ...##########...
    ....########....
    ..#####..#####..
    .#####....#####."""

PRINTER = """
    ...##########...
    ...#wwwwwwww#...
    ...#wwwwwwww#...
    ...#wwwwwwww#...
    .##############.
    #oooooooooooooo#
    #ooooooooooo==o#
    #oooooooooooooo#
    #oo##########oo#
    #oo#wwwwwwww#oo#
    .###w======w###.
    ...#wwwwwwww#...
    ...#w====www#...
    ...#wwwwwwww#...
    ...##########..."""


def arrow(drawing):
    return Canvas(16, 16).stamp(drawing, {"#": DEEP_BLUE, "o": downwards("8CC4FF", BLUE, 2, 14)})


def folder(canvas, drawing, left, top):
    front = downwards(PALE_AMBER, "F8C95C", top + 5, top + len(drawing.split()))
    return canvas.stamp(drawing, {"#": DEEP_AMBER, "b": AMBER, "o": front}, left, top)


def window(canvas, left, top, right, bottom, title, body):
    canvas.fill(box(left, top, right, bottom), INK)
    canvas.fill(box(left + 1, top + 1, right - 1, top + 3), title)
    return canvas.fill(box(left + 1, top + 3, right - 1, bottom - 1), body)


def side_panel():
    canvas = window(Canvas(16, 15), 0, 1, 16, 14, ramp(BLUE, "7DB8F7", (1, 0), (15, 0)), WHITE)
    canvas.fill(box(1, 4, 6, 13), downwards("DCEBFC", PALE_BLUE, 4, 13)).fill(box(6, 4, 7, 13), INK)
    for y in 5, 7, 9:
        canvas.fill(box(2, y, 5, y + 1), DEEP_BLUE).fill(box(8, y + 1, 14, y + 2), STEEL)
    return canvas


def book():
    cover = ramp("6FB1F7", "2A6FCB", (5, 2), (13, 11))
    paints = {"#": DEEP_BLUE, "s": "2A66B8", "o": cover, "=": PALE_AMBER, "w": WHITE}
    return Canvas(16, 16).stamp(BOOK, paints, 1, 1)


def report_view():
    canvas = window(Canvas(20, 20), 1, 2, 19, 18, BLUE, WHITE)
    for (left, right), y in product([(3, 8), (10, 13), (15, 17)], range(6, 16, 3)):
        canvas.fill(box(left, y, right, y + 1), INK)
    return canvas.fill(union(box(8, 3, 9, 5), box(13, 3, 14, 5)), WHITE)


def list_view():
    canvas = window(Canvas(20, 20), 1, 2, 19, 18, BLUE, WHITE)
    for x, y in product((3, 11), (7, 10, 13)):
        canvas.fill(box(x, y, x + 2, y + 2), BLUE).fill(box(x + 3, y + 1, x + 6, y + 2), STEEL)
    return canvas


def new_folder():
    canvas = folder(Canvas(20, 20), LARGE_FOLDER, 0, 1)
    canvas.fill(disc(15, 15, 5), DEEP_GREEN)
    canvas.fill(disc(15, 15, 4), downwards("5BD079", GREEN, 11, 19))
    return canvas.fill(union(box(14, 12, 16, 18), box(12, 14, 18, 16)), WHITE)


def folder_up():
    shape = union(polygon((10, 7.5), (15, 13), (5, 13)), box(8, 13, 12, 16))
    return folder(Canvas(20, 20), LARGE_FOLDER, 1, 2).fill(shape, downwards(BLUE, DEEP_BLUE, 8, 16))


def executable():
    title = ramp(DEEP_BLUE, "6FB1F7", (1, 0), (15, 3))
    canvas = window(Canvas(16, 16), 0, 1, 16, 15, title, ramp(WHITE, "BCD3EE", (1, 4), (15, 15)))
    play = polygon((5, 5.2), (12, 9), (5, 12.8))
    return canvas.fill(play, ramp(GREEN, DEEP_GREEN, (5, 5), (11, 13)))


def help_buoy():
    canvas = Canvas(32, 32).fill(ring(16, 16, 6, 15), INK).fill(ring(16, 16, 7, 14), WHITE, False)
    canvas.fill(ring(16, 16, 7, 8.5), "D5DCE6", False)

    def bands(outer):
        return lambda x, y: ring(16, 16, 7, outer)(x, y) and min(abs(x - 16), abs(y - 16)) < 4

    return canvas.fill(bands(14), "EC4A4F", False).fill(bands(8.5), "B82730", False)


def bulb():
    glass = union(disc(16, 11, 9), polygon((9, 16), (23, 16), (20, 23), (12, 23)))
    canvas = Canvas(32, 32).fill(glass, "FFD84D").fill(disc(15, 10, 7), "FFEB8F", False)
    canvas.outline(DEEP_AMBER).fill(stroke(1.8, *arc(16, 11, 6, 190, 250)), WHITE, False)
    canvas.stamp("#....# .#..#. " + "..##.. " * 6, {"#": DEEP_AMBER}, 13, 15)
    base = "########## #oooooooo# ########## #oooooooo# ########## .#oooooo#. ..######.."
    return canvas.stamp(base, {"#": INK, "o": "C5CEDA"}, 11, 23)


def mark(shape, light, dark):
    return Canvas(10, 10).fill(shape, ramp(light, dark, (2, 0), (7, 11)))


def draw_all():
    """Each picture with the number of colours that it is stored in."""
    plus, minus = union(box(11, 4, 13, 10), box(9, 6, 15, 8)), box(9, 6, 15, 8)
    ribbon = {"#": DEEP_BLUE, "o": PALE_BLUE}
    shaded_ribbon = {"#": DEEP_BLUE, "o": downwards("C9E2FC", PALE_BLUE, 1, 12)}
    paper = ramp(WHITE, "D9E4F2", (4, 3), (14, 15))
    gear = HALF_GEAR + " " + upside_down(HALF_GEAR)
    printer = {"#": INK, "o": "B9C4D3", "w": WHITE, "=": BLUE}
    tick = stroke(2.3, (1.2, 5.4), (3.8, 8.2), (8.8, 1.6))
    cross = union(stroke(2.3, (1.6, 1.6), (8.4, 8.4)), stroke(2.3, (8.4, 1.6), (1.6, 8.4)))
    return {
        "help_side_panel": (side_panel(), 17),
        "help_settings": (Canvas(16, 16).stamp(gear, {"#": INK}), 2),
        "help_book": (book(), 21),
        "help_folder": (folder(Canvas(16, 16), OPEN_FOLDER, 0, 1), 6),
        "help_page": (Canvas(16, 16).stamp(PAGE, {"#": INK, "-": INK, "o": WHITE}, 2, 1), 3),
        "add_bookmark": (Canvas(16, 15).stamp(RIBBON, ribbon, 0, 1).fill(plus, DEEP_BLUE), 3),
        "del_bookmark": (Canvas(16, 15).stamp(RIBBON, shaded_ribbon, 0, 1).fill(minus, RED), 5),
        "go_back": (arrow(transposed(ARROW)), 5),
        "go_forward": (arrow(mirrored(transposed(ARROW))), 5),
        "go_up": (arrow(ARROW), 5),
        "go_down": (arrow(upside_down(ARROW)), 5),
        "go_to_parent": (arrow(BENT_ARROW), 5),
        "go_home": (Canvas(20, 20).stamp(HOUSE, ribbon, 1, 1), 3),
        "file_open": (folder(Canvas(16, 15), OPEN_FOLDER, 0, 1), 5),
        "print": (Canvas(16, 15).stamp(PRINTER, printer), 5),
        "help": (help_buoy(), 6),
        "tip": (bulb(), 7),
        "report_view": (report_view(), 4),
        "list_view": (list_view(), 5),
        "new_dir": (new_folder(), 16),
        "folder": (folder(Canvas(16, 16), FOLDER, 0, 1), 6),
        "go_dir_up": (folder_up(), 16),
        "executable_file": (executable(), 57),
        "normal_file": (Canvas(16, 16).stamp(PAGE, {"#": INK, "-": STEEL, "o": paper}, 2, 1), 12),
        "tick_mark": (mark(tick, "45C867", DEEP_GREEN), 16),
        "cross_mark": (mark(cross, "F2555B", "A81820"), 16),
    }
