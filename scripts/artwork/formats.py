"""Writes a canvas as XPM text or as a Windows bitmap, icon or cursor."""
import string
import struct

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
MONO_TABLE = bytes([0, 0, 0, 0, 255, 255, 255, 0])


def xpm(name, canvas):
    pixels = [canvas.pixels.get(at) for at in canvas.points()]
    marks = iter(string.ascii_letters + string.digits)
    keys = {colour: next(marks) if colour else " " for colour in dict.fromkeys(pixels)}
    lines = [f"{canvas.width} {canvas.height} {len(keys)} 1"]
    lines += [f"{key} c " + ("#%02X%02X%02X" % c if c else "None") for c, key in keys.items()]
    for start in range(0, len(pixels), canvas.width):
        lines.append("".join(keys[c] for c in pixels[start:start + canvas.width]))
    body = "".join(f'"{line}",\n' for line in lines)
    return ("/* XPM */\n/* Made by scripts/draw-artwork. */\n"
            f"static const char* const {name}_xpm[] = {{\n{body}}};\n")


def rows(canvas, bits, value_of):
    """Bottom up, each padded to four bytes."""
    size = (canvas.width * bits + 31) // 32 * 4
    data = b""
    for y in reversed(range(canvas.height)):
        values = (int(value_of(canvas.pixels.get((x, y)))) for x in range(canvas.width))
        digits = "".join(format(value, f"0{bits}b") for value in values)
        data += int(digits.ljust(8 * size, "0"), 2).to_bytes(size, "big")
    return data


def dib(canvas, height_field):
    """The header with its colour table, and the rows; in one bit when that is enough."""
    if set(canvas.pixels.values()) <= {BLACK, WHITE}:
        bits, table, data = 1, MONO_TABLE, rows(canvas, 1, lambda c: c == WHITE)
    else:
        bits, table = 24, b""
        data = rows(canvas, 24, lambda c: int.from_bytes(bytes(c or BLACK), "little"))
    return struct.pack("<IiiHH24x", 40, canvas.width, height_field, 1, bits) + table, data


def bitmap(canvas):
    header, data = dib(canvas, canvas.height)
    offset = 14 + len(header)
    return struct.pack("<2sI4xI", b"BM", offset + len(data), offset) + header + data


def icon_file(canvas, kind, first_word, second_word):
    picture = b"".join(dib(canvas, 2 * canvas.height)) + rows(canvas, 1, lambda c: c is None)
    return struct.pack("<2xHHBB2xHHII", kind, 1, canvas.width, canvas.height, first_word,
                       second_word, len(picture), 22) + picture


def icon(canvas):
    return icon_file(canvas, 1, 1, 24)


def cursor(canvas, hot_spot):
    return icon_file(canvas, 2, *hot_spot)
