#!/usr/bin/python3
"""Checks an OpenType or TrueType font that yarvo-convert wrote against the glyphs it was made of,
with tools Yarvo did not write: fontTools (the tables decoded, the outlines, the OS/2 Unicode
ranges, a ttx round trip) and
FreeType (each glyph rendered in monochrome at the pixel size).

  sfnt_check.py fonttools FONT GLYPHS
  sfnt_check.py freetype FONT GLYPHS [outline|bitmap]

GLYPHS is the test's text of what the font must hold: a line "ppem N", then one line a glyph,
"INDEX ADVANCE CODES DOTS": its place in the font (the .notdef before it not counted), its advance
in dots, its code points in hex joined by "," (or "-"), and its dots as "x,y" joined by ";" (or
"-"), each the lower left corner of a dot from the glyph origin, y up. Prints every difference
and exits 1 when there is one."""
import io
import sys


def read_glyphs(path):
    ppem, glyphs = 0, []
    for line in open(path):
        words = line.split()
        if words[0] == "ppem":
            ppem = int(words[1])
            continue
        codes = [] if words[2] == "-" else [int(c, 16) for c in words[2].split(",")]
        dots = set() if words[3] == "-" else {tuple(map(int, d.split(","))) for d in words[3].split(";")}
        glyphs.append({"index": int(words[0]), "advance": int(words[1]), "codes": codes, "dots": dots})
    return ppem, glyphs


class Faults:
    def __init__(self):
        self.lines = []

    def add(self, what):
        if len(self.lines) < 40:
            self.lines.append(what)
        elif len(self.lines) == 40:
            self.lines.append("...")

    def done(self):
        for line in self.lines:
            print(line)
        return 1 if self.lines else 0


def dots_text(dots):
    return " ".join("%d,%d" % d for d in sorted(dots))


def areas(dots):
    """The connected areas of the dots (sharing a side) and the holes in them (clear dots that
    cannot reach the outside, sharing a side or a corner): how many outlines each must have."""
    def components(cells, steps):
        left, found = set(cells), []
        while left:
            start = left.pop()
            todo, part = [start], {start}
            while todo:
                x, y = todo.pop()
                for dx, dy in steps:
                    n = (x + dx, y + dy)
                    if n in left:
                        left.remove(n)
                        part.add(n)
                        todo.append(n)
            found.append(part)
        return found
    sides = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if not dots:
        return 0, 0
    x0 = min(x for x, _ in dots) - 1
    x1 = max(x for x, _ in dots) + 1
    y0 = min(y for _, y in dots) - 1
    y1 = max(y for _, y in dots) + 1
    clear = {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)} - dots
    holes = [p for p in components(clear, sides + [(1, 1), (1, -1), (-1, 1), (-1, -1)])
             if not any(x in (x0, x1) or y in (y0, y1) for x, y in p)]
    return len(components(dots, sides)), len(holes)


def check_outline(faults, name, glyf, glyph, unit):
    """The outline fills exactly the glyph's dots, each once, with one clockwise outline an area
    and one counter-clockwise a hole, every point a corner on a whole dot."""
    g = glyf[name]
    if g.numberOfContours == 0:
        if glyph["dots"]:
            faults.add("%s: no outline for %d dots" % (name, len(glyph["dots"])))
        return
    if g.isComposite():
        faults.add("%s: a composite glyph" % name)
        return
    coords, ends, flags = g.getCoordinates(glyf)
    contours, start = [], 0
    for end in ends:
        contours.append([tuple(coords[i]) for i in range(start, end + 1)])
        if any(not (flags[i] & 1) for i in range(start, end + 1)):
            faults.add("%s: a point off the curve" % name)
        start = end + 1
    edges, outer, inner = [], 0, 0
    for c in contours:
        area = 0
        for i, (x, y) in enumerate(c):
            nx, ny = c[(i + 1) % len(c)]
            px, py = c[i - 1]
            if x % unit or y % unit:
                faults.add("%s: a point (%d, %d) between dots" % (name, x, y))
            if x != nx and y != ny:
                faults.add("%s: a slanted edge" % name)
            if (px == x == nx) or (py == y == ny):
                faults.add("%s: a point (%d, %d) where the outline goes straight on" % (name, x, y))
            area += x * ny - nx * y
            if x == nx:
                edges.append((x, min(y, ny), max(y, ny), 1 if ny > y else -1))
        outer += area < 0
        inner += area > 0
    filled = set()
    xs = sorted({x for x, _ in glyph["dots"]} | {e[0] // unit for e in edges})
    ys = sorted({y for _, y in glyph["dots"]} | {(e[1] // unit) for e in edges})
    for y in range(min(ys) - 1, max(ys) + 2):
        cy = y * unit + unit / 2
        crossing = sorted((e[0], e[3]) for e in edges if e[1] < cy < e[2])
        for x in range(min(xs) - 1, max(xs) + 2):
            cx = x * unit + unit / 2
            winding = sum(d for ex, d in crossing if ex > cx)
            if winding not in (0, -1):
                faults.add("%s: dot (%d, %d) covered %d times" % (name, x, y, winding))
            if winding:
                filled.add((x, y))
    if filled != glyph["dots"]:
        faults.add("%s: outline fills %s, not %s" % (name, dots_text(filled), dots_text(glyph["dots"])))
    want = areas(glyph["dots"])
    if (outer, inner) != want:
        faults.add("%s: %d outlines of areas and %d of holes, not %d and %d" % ((name, outer, inner) + want))


def check_fonttools(path, ppem, glyphs):
    from fontTools.ttLib import TTFont
    faults = Faults()
    font = TTFont(path)
    order = font.getGlyphOrder()
    if len(order) != len(glyphs) + 1:
        faults.add("%d glyphs, not %d and the .notdef" % (len(order), len(glyphs)))
        return faults.done()
    upem = font["head"].unitsPerEm
    if upem % ppem:
        faults.add("%d units per em, no multiple of the pixel size %d" % (upem, ppem))
    unit = upem // ppem
    cmap = font.getBestCmap()
    wanted = {}
    for g in glyphs:
        name = order[g["index"] + 1]
        for c in g["codes"]:
            wanted[c] = name
        advance, _ = font["hmtx"][name]
        if advance != g["advance"] * unit:
            faults.add("%s: advance %d units, not %d dots" % (name, advance, g["advance"]))
    if cmap != wanted:
        missing = sorted(set(wanted.items()) - set(cmap.items()))[:5]
        extra = sorted(set(cmap.items()) - set(wanted.items()))[:5]
        faults.add("cmap: %d code points, not %d; missing %s, beside %s" % (len(cmap), len(wanted), missing, extra))
    os2 = font["OS/2"]
    if sorted(os2.getUnicodeRanges()) != sorted(os2.recalcUnicodeRanges(font)):
        faults.add("OS/2 Unicode ranges %s, fontTools finds %s" % (sorted(os2.getUnicodeRanges()),
                                                                  sorted(os2.recalcUnicodeRanges(font))))
    if "EBDT" in font:
        strikes = [i for i, s in enumerate(font["EBLC"].strikes) if s.bitmapSizeTable.ppemY == ppem]
        if len(strikes) != 1:
            faults.add("no one strike at %d pixels" % ppem)
            return faults.done()
        data = font["EBDT"].strikeData[strikes[0]]
        for g in glyphs:
            name = order[g["index"] + 1]
            bitmap = data[name]
            m = bitmap.metrics
            dots = set()
            for row in range(m.height):
                bits = bitmap.getRow(row, bitDepth=1, metrics=m)
                for col in range(m.width):
                    if bits[col // 8] >> (7 - col % 8) & 1:
                        dots.add((m.BearingX + col, m.BearingY - row - 1))
            if dots != g["dots"]:
                faults.add("%s: bitmap %s, not %s" % (name, dots_text(dots), dots_text(g["dots"])))
            if m.Advance != g["advance"]:
                faults.add("%s: bitmap advance %d, not %d" % (name, m.Advance, g["advance"]))
    if "glyf" in font:
        for g in glyphs:
            check_outline(faults, order[g["index"] + 1], font["glyf"], g, unit)
    # The ttx round trip: the XML read back and compiled gives the same XML (fontTools computes
    # the boxes, the extents and maxp's counts again on the way).
    first = io.StringIO()
    font.saveXML(first)
    again = TTFont()
    again.importXML(io.StringIO(first.getvalue()))
    compiled = io.BytesIO()
    again.save(compiled)
    second = io.StringIO()
    TTFont(io.BytesIO(compiled.getvalue())).saveXML(second)
    def kept(xml):
        return [l for l in xml.splitlines() if "checkSumAdjustment" not in l and "<modified" not in l
                and "ttLibVersion" not in l]
    a, b = kept(first.getvalue()), kept(second.getvalue())
    if a != b:
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                faults.add("ttx round trip differs at line %d: %s / %s" % (i + 1, x.strip(), y.strip()))
                break
        else:
            faults.add("ttx round trip: %d lines, then %d" % (len(a), len(b)))
    return faults.done()


def check_freetype(path, ppem, glyphs, kind):
    """Each glyph loaded as a renderer would (hinted, at the pixel size) and rendered in
    monochrome: from its outline (kind "outline") or from the strike ("bitmap")."""
    import freetype
    faults = Faults()
    face = freetype.Face(path)
    face.set_pixel_sizes(0, ppem)
    flags = freetype.FT_LOAD_TARGET_MONO | (freetype.FT_LOAD_NO_BITMAP if kind == "outline" else 0)
    for g in glyphs:
        what = "glyph %d (%s)" % (g["index"], ",".join("U+%04X" % c for c in g["codes"]) or "no code point")
        index = face.get_char_index(g["codes"][0]) if g["codes"] else g["index"] + 1
        if index != g["index"] + 1:
            faults.add("%s: the cmap gives glyph %d" % (what, index))
        face.load_glyph(g["index"] + 1, flags)
        slot = face.glyph
        bitmap = slot.format == freetype.FT_GLYPH_FORMAT_BITMAP
        if bitmap != (kind == "bitmap"):
            faults.add("%s: %s, not %s" % (what, "a bitmap" if bitmap else "an outline", kind))
        if not bitmap:
            slot.render(freetype.FT_RENDER_MODE_MONO)
        b = slot.bitmap
        dots = set()
        for row in range(b.rows):
            for col in range(b.width):
                if b.buffer[row * b.pitch + col // 8] >> (7 - col % 8) & 1:
                    dots.add((slot.bitmap_left + col, slot.bitmap_top - row - 1))
        if dots != g["dots"]:
            faults.add("%s: rendered %s, not %s" % (what, dots_text(dots), dots_text(g["dots"])))
        if slot.advance.x != g["advance"] * 64:
            faults.add("%s: advance %s/64, not %d" % (what, slot.advance.x, g["advance"]))
    return faults.done()


def main():
    mode, path, glyphs_path = sys.argv[1:4]
    ppem, glyphs = read_glyphs(glyphs_path)
    if mode == "fonttools":
        return check_fonttools(path, ppem, glyphs)
    return check_freetype(path, ppem, glyphs, sys.argv[4] if len(sys.argv) > 4 else "outline")


if __name__ == "__main__":
    sys.exit(main())
