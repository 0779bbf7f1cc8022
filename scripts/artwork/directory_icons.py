"""The icons of the directory control."""
from .canvas import *
from .pictures import BLUE, DEEP_BLUE, GREEN, INK, PALE_BLUE, STEEL
from .pictures import FOLDER, OPEN_FOLDER, PAGE, folder

SILVER, PALE_SILVER = "C3CCD9", "EEF2F7"

COMPUTER = """
    .##############.
    #oooooooooooooo#
    #osssssssssssso#
    #osssssssssssso#
    #osssssssssssso#
    #osssssssssssso#
    #osssssssssssso#
    #osssssssssssso#
    #oooooooooooogo#
    .##############.
    ......#--#......
    ....###--###....
    ...#oooooooo#...
    ...##########..."""

HARD_DISK = """
    ...##########...
    ..#wwwwwwwwww#..
    ..#wwwwwwwwww#..
    .#wwwwwwwwwwww#.
    .#wwwwwwwwwwww#.
    ################
    #oooooooooooooo#
    #oo------oooggo#
    #oooooooooooooo#
    .##############."""

FLOPPY = """
    #############.
    #bboooooo-bbb#
    #bboooo#o-bbb#
    #bboooo#o-bbb#
    #bboooooo-bbb#
    #bbbbbbbbbbbb#
    #bbbbbbbbbbbb#
    #bwwwwwwwwwwb#
    #bw--------wb#
    #bwwwwwwwwwwb#
    #bw------wwwb#
    #bwwwwwwwwwwb#
    ##############"""

STICK = """
    .######.
    .#wwww#.
    .#-ww-#.
    .#wwww#.
    ########
    #ssssss#
    #ssssss#
    #ssssss#
    #ssssss#
    #ssssss#
    #ssssss#
    #sswwss#
    #ssssss#
    .######."""

PAINTS = {"#": INK, "o": SILVER, "w": PALE_SILVER, "-": STEEL, "g": GREEN, "b": BLUE,
          "s": ramp(PALE_BLUE, DEEP_BLUE, (2, 2), (14, 14))}


def stamped(drawing, left, top, **paints):
    return Canvas(16, 16).stamp(drawing, {**PAINTS, **paints}, left, top)


def compact_disc():
    canvas = Canvas(16, 16)
    canvas.fill(ring(8, 8, 1, 7.4), INK)
    canvas.fill(ring(8, 8, 2.2, 6.4), ramp(WHITE, PALE_BLUE, (4, 4), (12, 12)))
    return canvas


def draw_all():
    """Each icon with the number of colours that it is stored in."""
    return {
        "closed_folder": (folder(Canvas(16, 16), FOLDER, 0, 1), 8),
        "open_folder": (folder(Canvas(16, 16), OPEN_FOLDER, 0, 1), 8),
        "file": (stamped(PAGE, 2, 1, o=WHITE), 4),
        "computer": (stamped(COMPUTER, 0, 1), 14),
        "hard_disk": (stamped(HARD_DISK, 0, 3), 6),
        "cd_rom": (compact_disc(), 14),
        "floppy_disk": (stamped(FLOPPY, 1, 2), 6),
        "removable_disk": (stamped(STICK, 4, 1), 10),
    }
