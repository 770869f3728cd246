#!/usr/bin/env python3
"""Counts the dark pixels of a rectangle in an XWD window dump (as written by `xwd -silent`).

usage: xwd_dark_pixels.py DUMP LEFT TOP WIDTH HEIGHT
Used to tell whether a diagram was drawn into its image box: an empty box has none.
"""
import struct
import sys


def main() -> int:
    path, left, top, width, height = sys.argv[1], *map(int, sys.argv[2:6])
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, ncolors = fields[0], fields[19]
    image_width, image_height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    if bits_per_pixel != 32:
        print(f"unsupported {bits_per_pixel} bits per pixel", file=sys.stderr)
        return 2
    pixels = data[header_size + 12 * ncolors:]
    dark = 0
    for y in range(max(0, top), min(image_height, top + height)):
        row = pixels[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(max(0, left), min(image_width, left + width)):
            b0, b1, b2, _ = row[4 * x:4 * x + 4]
            red, green, blue = (b2, b1, b0) if byte_order == 0 else (b1, b2, row[4 * x + 3])
            if red + green + blue < 150:
                dark += 1
    print(dark)
    return 0


if __name__ == "__main__":
    sys.exit(main())
