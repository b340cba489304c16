#!/usr/bin/env python3
"""Reads pixels of a window dump made by `xwd -silent -id WINDOW -out FILE` (TrueColor, 24 or 32
bits a pixel, as Xvfb gives).

usage:
  xwd-pixels.py FILE at X Y             prints "R G B" of the pixel (X, Y)
  xwd-pixels.py FILE digest X Y W H     prints a digest of the rectangle's pixels
  xwd-pixels.py FILE contrast X Y W H   prints the largest luminance difference between the
                                        rectangle's most common colour and any of its pixels (0-255)
  xwd-pixels.py FILE colour X Y W H     prints "R G B" of the rectangle's most common colour
  xwd-pixels.py FILE text X Y W H       for a rectangle around one text: its contrast ratio, the
                                        colour that stands out most from the most common colour
                                        (the background) against it, times 100 and rounded down,
                                        then "R,G,B" of the background and of the text
  xwd-pixels.py FILE png OUT            writes the dump as a PNG picture to look at
  xwd-pixels.py FILE compare OTHER X Y W H LEVELS
                                        compares the rectangle with the same one of the dump OTHER
                                        (of the same size): prints how many pixels differ by more
                                        than LEVELS in a channel, the largest difference of any
                                        pixel, and "X Y W H" of the pixels that differ by more
                                        (nothing when none does)
"""
import collections
import hashlib
import struct
import sys
import zlib


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    header = struct.unpack(">25I", data[:100])
    header_size, _version, _format, _depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    red_mask, green_mask, blue_mask = header[14:17]
    ncolors = header[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"xwd-pixels: {bits_per_pixel} bits a pixel are not read")
    start = header_size + ncolors * 12
    # Xvfb reports 24 bits a pixel for its 24-bit depth but stores each pixel in four bytes.
    step = 4 if bytes_per_line >= 4 * width else 3
    order = "little" if byte_order == 0 else "big"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = (shift(red_mask), shift(green_mask), shift(blue_mask))

    def pixel(x, y):
        if not (0 <= x < width and 0 <= y < height):
            sys.exit(f"xwd-pixels: ({x}, {y}) is outside the {width} x {height} dump")
        offset = start + y * bytes_per_line + x * step
        value = int.from_bytes(data[offset : offset + step], order)
        return tuple((value >> s) & 0xFF for s in shifts)

    # The bytes of a stored pixel that hold colour; a fourth byte outside the colour masks is
    # padding whose value the server keeps as the app wrote it, and what is shown does not depend
    # on it.
    covered = red_mask | green_mask | blue_mask
    colour_bytes = [
        i for i in range(step) if (covered >> (8 * (i if order == "little" else step - 1 - i))) & 0xFF
    ]

    def rows(x, y, w, h):
        # The rectangle's colour bytes, row by row (channel by channel within a row): what a digest
        # needs, without a call a pixel.
        if not (0 <= x and 0 <= y and x + w <= width and y + h <= height):
            sys.exit(f"xwd-pixels: ({x}, {y}, {w}, {h}) is outside the {width} x {height} dump")
        for row in range(y, y + h):
            offset = start + row * bytes_per_line + x * step
            stored = data[offset : offset + w * step]
            if len(colour_bytes) == step:
                yield stored
            else:
                yield b"".join(stored[i::step] for i in colour_bytes)

    pixel.rows = rows
    return width, height, pixel


def write_png(path, width, height, pixel):
    rows = b"".join(b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows)))
        f.write(chunk(b"IEND", b""))


def luminance(rgb):
    r, g, b = rgb
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def relative_luminance(rgb):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    lighter, darker = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    width, height, pixel = load(sys.argv[1])
    command = sys.argv[2]
    if command == "png":
        write_png(sys.argv[3], width, height, pixel)
        return
    if command == "compare":
        other_width, other_height, other = load(sys.argv[3])
        if (other_width, other_height) != (width, height):
            sys.exit(f"xwd-pixels: the dumps differ in size ({width} x {height}, {other_width} x {other_height})")
        x, y, w, h, levels = (int(n) for n in sys.argv[4:9])
        count, largest, box = 0, 0, None
        for py in range(y, y + h):
            for px in range(x, x + w):
                difference = max(abs(a - b) for a, b in zip(pixel(px, py), other(px, py)))
                largest = max(largest, difference)
                if difference > levels:
                    count += 1
                    box = (px, py, px, py) if box is None else (
                        min(box[0], px), min(box[1], py), max(box[2], px), max(box[3], py))
        where = "" if box is None else f" {box[0]} {box[1]} {box[2] - box[0] + 1} {box[3] - box[1] + 1}"
        print(f"{count} {largest}{where}")
        return
    numbers = [int(n) for n in sys.argv[3:]]
    if command == "at":
        print(*pixel(numbers[0], numbers[1]))
        return
    x, y, w, h = numbers
    if command == "digest":
        digest = hashlib.sha1()
        for row in pixel.rows(x, y, w, h):
            digest.update(row)
        print(digest.hexdigest())
        return
    pixels = [pixel(px, py) for py in range(y, y + h) for px in range(x, x + w)]
    if command == "contrast":
        common = collections.Counter(pixels).most_common(1)[0][0]
        print(round(max(abs(luminance(p) - luminance(common)) for p in pixels)))
    elif command == "text":
        background = collections.Counter(pixels).most_common(1)[0][0]
        text = max(pixels, key=lambda p: contrast_ratio(p, background))
        print(int(contrast_ratio(text, background) * 100), ",".join(map(str, background)), ",".join(map(str, text)))
    elif command == "colour":
        print(*collections.Counter(pixels).most_common(1)[0][0])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
