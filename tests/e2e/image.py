"""Pictures the tests compare: an RGB picture read from a binary PPM (a
screenshot) or from any file ImageMagick reads, its pixels and rectangles,
and the mean difference of a rectangle between two pictures."""

import subprocess

from checks import check


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # bytes, 3 per pixel, rows top to bottom

    @staticmethod
    def from_ppm(data):
        # P6 <w> <h> <max>\n<bytes>; fields separated by white space.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        check(fields[0] == b"P6", "not a binary PPM")
        width, height = int(fields[1]), int(fields[2])
        check(fields[3] == b"255", "expected 8 bits per sample")
        pos += 1
        return Image(width, height, data[pos:pos + width * height * 3])

    @staticmethod
    def from_file(path):
        """Decodes any picture ImageMagick reads, flattened onto black as the
        game draws its pictures over a cleared buffer."""
        data = subprocess.run(
            ["convert", path, "-background", "black", "-flatten", "-depth", "8", "ppm:-"],
            check=True, capture_output=True, timeout=30).stdout
        return Image.from_ppm(data)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def region(self, x, y, w, h):
        """The pixels of a rectangle, clipped to the picture."""
        out = []
        for row in range(max(0, y), min(self.height, y + h)):
            for col in range(max(0, x), min(self.width, x + w)):
                out.append(self.pixel(col, row))
        return out

    def difference(self, other, x, y, w, h):
        """Mean absolute channel difference between the same rectangle of
        this picture and the other."""
        a = self.region(x, y, w, h)
        b = other.region(x, y, w, h)
        check(len(a) == len(b) and a, "regions of different sizes")
        total = sum(abs(p[c] - q[c]) for p, q in zip(a, b) for c in range(3))
        return total / (3 * len(a))

    def count_colour(self, x, y, w, h, predicate):
        return sum(1 for p in self.region(x, y, w, h) if predicate(p))

    def save(self, path):
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height))
            f.write(self.pixels)
