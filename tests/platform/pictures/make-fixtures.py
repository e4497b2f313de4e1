#!/usr/bin/env python3
# Makes the picture fixtures: a 4 x 2 picture (top row red, green, blue, white;
# bottom row black, yellow, cyan, magenta) in every format the loader reads.
# ImageMagick writes the common files; the PCX and TGA variants it cannot
# write and the metafiles are written here byte by byte.
import struct, subprocess, os

ROWS = [[(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
        [(0, 0, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255)]]
W, H = 4, 2
PALETTE = [c for row in ROWS for c in row]  # index = y * 4 + x


def magick(*args):
    subprocess.run(["convert", *args], check=True)


def ppm():
    data = b"".join(bytes(c) for row in ROWS for c in row)
    with open("base.ppm", "wb") as f:
        f.write(b"P6 4 2 255\n" + data)


def pcx(name, bpp, planes, rle, palette16=None, vga=False, rows=None):
    bpl = (W * bpp + 7) // 8
    bpl += bpl & 1
    hdr = bytearray(128)
    hdr[0:4] = bytes([10, 5, 1 if rle else 0, bpp])
    struct.pack_into("<4H", hdr, 4, 0, 0, W - 1, H - 1)
    if palette16:
        for i, c in enumerate(palette16):
            hdr[16 + 3 * i:19 + 3 * i] = bytes(c)
    hdr[65] = planes
    struct.pack_into("<H", hdr, 66, bpl)
    raw = bytearray()
    for y in range(H):
        for p in range(planes):
            line = bytearray(bpl)
            for x in range(W):
                v = rows[y][x]
                if bpp == 8:
                    line[x] = v[p] if planes > 1 else v
                elif planes > 1:
                    if (v >> p) & 1:
                        line[x >> 3] |= 0x80 >> (x & 7)
                else:
                    bit = x * bpp
                    line[bit >> 3] |= v << (8 - bpp - (bit & 7))
            raw += line
    body = bytearray()
    if rle:
        i = 0
        while i < len(raw):
            j = i
            while j < len(raw) and raw[j] == raw[i] and j - i < 63:
                j += 1
            n = j - i
            if n > 1 or raw[i] >= 0xC0:
                body += bytes([0xC0 | n, raw[i]])
            else:
                body.append(raw[i])
            i = j
    else:
        body = raw
    out = bytes(hdr) + bytes(body)
    if vga:
        pal = bytearray(768)
        for i, c in enumerate(PALETTE):
            pal[3 * i:3 * i + 3] = bytes(c)
        out += b"\x0c" + bytes(pal)
    open(name, "wb").write(out)


def tga(name, kind, depth, top, rle, footer=False, cmap=None):
    hdr = bytearray(18)
    hdr[0] = 0
    hdr[1] = 1 if cmap else 0
    hdr[2] = kind + (8 if rle else 0)
    if cmap:
        struct.pack_into("<HHB", hdr, 3, 0, len(cmap), 24)
    struct.pack_into("<HHHHBB", hdr, 8, 0, 0, W, H, depth, (0x20 if top else 0) | (8 if depth == 32 else 0))
    pixels = []
    order = range(H) if top else range(H - 1, -1, -1)
    for y in order:
        for x in range(W):
            r, g, b = ROWS[y][x]
            if kind == 1:
                pixels.append(bytes([y * 4 + x]))
            elif kind == 3:
                pixels.append(bytes([(r * 30 + g * 59 + b * 11) // 100]))
            elif depth == 16:
                pixels.append(struct.pack("<H", 0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3))
            elif depth == 24:
                pixels.append(bytes([b, g, r]))
            else:
                pixels.append(bytes([b, g, r, 255]))
    body = bytearray()
    if rle:
        i = 0
        while i < len(pixels):  # a run packet for equal pixels, else raw packets of one
            j = i
            while j < len(pixels) and pixels[j] == pixels[i]:
                j += 1
            if j - i > 1:
                body += bytes([0x80 | (j - i - 1)]) + pixels[i]
            else:
                body += bytes([0]) + pixels[i]
            i = j
    else:
        body = b"".join(pixels)
    out = bytes(hdr)
    if cmap:
        out += b"".join(bytes([b, g, r]) for r, g, b in cmap)
    out += bytes(body)
    if footer:
        out += struct.pack("<II", 0, 0) + b"TRUEVISION-XFILE.\0"
    open(name, "wb").write(out)


def wmf(name):
    # A placeable WMF, 1 x 0.5 inch (1440 units an inch): a filled red
    # rectangle on the left half and a blue line across.
    recs = []
    def rec(func, *words):
        recs.append(struct.pack("<IH", 3 + len(words), func) + struct.pack("<%dh" % len(words), *words))
    rec(0x020B, 0, 0)          # SetWindowOrg(y, x)
    rec(0x020C, 720, 1440)     # SetWindowExt(y, x)
    recs.append(struct.pack("<IHHI H", 7, 0x02FC, 0, 0x0000FF, 0))  # CreateBrushIndirect solid red
    rec(0x012D, 0)             # SelectObject(0)
    recs.append(struct.pack("<IHHhhI", 8, 0x02FA, 0, 40, 0, 0xFF0000))  # CreatePenIndirect blue, width 40
    rec(0x012D, 1)
    rec(0x041B, 700, 700, 20, 20)  # Rectangle(bottom, right, top, left)
    rec(0x0214, 360, 0)        # MoveTo(y, x)
    rec(0x0213, 360, 1440)     # LineTo(y, x)
    rec(0x0000)                # EOF
    body = b"".join(recs)
    size_words = (18 + len(body)) // 2
    maxrec = max(len(r) // 2 for r in recs)
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, size_words, 2, maxrec, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 720, 1440, 0)
    check = 0
    for i in range(10):
        check ^= struct.unpack_from("<H", placeable, 2 * i)[0]
    placeable += struct.pack("<H", check)
    open(name, "wb").write(placeable + header + body)


def emf(name):
    # An EMF, 1 x 0.5 inch: the same rectangle and line.
    recs = []
    def rec(t, payload):
        recs.append(struct.pack("<II", t, 8 + len(payload)) + payload)
    rec(39, struct.pack("<IIII", 0, 0, 0x0000FF, 0))           # CREATEBRUSHINDIRECT ih=1
    recs[-1] = struct.pack("<III", 39, 24, 1) + struct.pack("<III", 0, 0x0000FF, 0)
    rec(37, struct.pack("<I", 1))                               # SELECTOBJECT
    rec(38, struct.pack("<IIiiI", 2, 0, 4, 4, 0xFF0000))        # CREATEPEN ih=2 blue width 4
    rec(37, struct.pack("<I", 2))
    rec(43, struct.pack("<iiii", 2, 2, 48, 46))                 # RECTANGLE
    rec(27, struct.pack("<ii", 0, 24))                          # MOVETOEX
    rec(54, struct.pack("<ii", 96, 24))                         # LINETO
    rec(14, struct.pack("<III", 0, 16, 20))                     # EOF
    body = b"".join(recs)
    hdr_size = 108
    total = hdr_size + len(body)
    header = struct.pack("<II", 1, hdr_size)
    header += struct.pack("<iiii", 0, 0, 95, 47)                 # bounds, device pixels
    header += struct.pack("<iiii", 0, 0, 2540, 1270)             # frame, 0.01 mm
    header += struct.pack("<IIIIHH", 0x464D4520, 0x10000, total, len(recs) + 1, 3, 0)
    header += struct.pack("<III", 0, 0, 0)                       # description, palette entries
    header += struct.pack("<ii", 96, 96)                         # device, pixels
    header += struct.pack("<ii", 25, 25)                         # device, millimetres (about 96 dpi)
    header += struct.pack("<III", 0, 0, 0)                       # pixel format, OpenGL
    header += struct.pack("<ii", 25400, 12700)                   # device, micrometres
    assert len(header) == hdr_size, len(header)
    open(name, "wb").write(header + body)


os.chdir(os.path.dirname(os.path.abspath(__file__)))
ppm()
magick("base.ppm", "BMP3:bmp24.bmp")
magick("base.ppm", "-type", "Palette", "-compress", "RLE", "BMP3:rle8.rle")
magick("base.ppm", "BMP3:dib.dib")
magick("base.ppm", "-quality", "100", "-sampling-factor", "1x1", "jpeg.jpg")
magick("base.ppm", "-quality", "100", "-sampling-factor", "1x1", "jif.jif")
magick("base.ppm", "gif.gif")
magick("base.ppm", "png.png")
magick("base.ppm", "ico.ico")
magick("base.ppm", "PCX:pcx24.pcx")                   # 8 bits, 3 planes, RLE
magick("base.ppm", "-type", "Palette", "PCX:pcxim8.pcx")  # 8 bits, VGA palette
pcx("pcx8.pcx", 8, 1, True, vga=True, rows=[[y * 4 + x for x in range(W)] for y in range(H)])
pcx("pcx4.pcx", 1, 4, True, palette16=PALETTE, rows=[[y * 4 + x for x in range(W)] for y in range(H)])
pcx("pcx4p.pcx", 4, 1, False, palette16=PALETTE, rows=[[y * 4 + x for x in range(W)] for y in range(H)])
pcx("pcx1.pcx", 1, 1, True, rows=[[1, 0, 1, 0], [0, 1, 0, 1]])
tga("tga2.tga", 2, 24, False, False)
tga("tga2top.tga", 2, 32, True, False, footer=True)
tga("tga2_16.tga", 2, 16, False, False)
tga("tga10.tga", 2, 24, True, True)
tga("tga1.tga", 1, 8, False, False, cmap=PALETTE)
tga("tga9.tga", 1, 8, False, True, cmap=PALETTE, footer=True)
tga("tga3.tga", 3, 8, False, False)
tga("tga11.tga", 3, 8, True, True)
wmf("wmf.wmf")
emf("emf.emf")
open("svg.svg", "w").write(
    '<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48" viewBox="0 0 96 48">'
    '<rect x="2" y="2" width="46" height="44" fill="#ff0000"/>'
    '<line x1="0" y1="24" x2="96" y2="24" stroke="#0000ff" stroke-width="4"/></svg>\n')
os.remove("base.ppm")
