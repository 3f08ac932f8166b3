# Draws the application icon and writes App.icns (PNG images of 16, 32, 128 and 256 pixels):
#   python3 MakeAppIcon.py
import math, os, struct, zlib

def png(size, pixel):
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            # 4x4 supersampling for smooth edges
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    u = (x + (sx + 0.5) / 4) / size
                    v = (y + (sy + 0.5) / 4) / size
                    r, g, b, a = pixel(u, v)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            a = acc[3] / 16
            if a > 0:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    raw = b"".join(rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def rounded(u, v, inset, radius):
    x = min(max(u, inset + radius), 1 - inset - radius)
    y = min(max(v, inset + radius), 1 - inset - radius)
    return math.hypot(u - x, v - y) <= radius

def pixel(u, v):
    # A pedal: dark red body, a silver knob with its pointer, a green lamp, a footswitch.
    if not rounded(u, v, 0.06, 0.14):
        return (0, 0, 0, 0)
    colour = (150, 24, 30)
    if not rounded(u, v, 0.09, 0.11):
        colour = (110, 14, 20)
    d = math.hypot(u - 0.5, v - 0.38)
    if d < 0.2:
        colour = (205, 208, 214) if d < 0.18 else (60, 60, 64)
        angle = math.atan2(v - 0.38, u - 0.5)
        if d < 0.17 and abs(angle + math.pi / 4) < 0.12 and d > 0.04:
            colour = (30, 30, 34)
    if math.hypot(u - 0.8, v - 0.17) < 0.045:
        colour = (70, 230, 90)
    if math.hypot(u - 0.5, v - 0.76) < 0.11:
        colour = (90, 92, 98) if math.hypot(u - 0.5, v - 0.76) < 0.09 else (40, 40, 44)
    return colour + (1.0,)

elements = [(b"icp4", 16), (b"icp5", 32), (b"ic07", 128), (b"ic08", 256)]
body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in ((k, png(s, pixel)) for k, s in elements))
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "App.icns"), "wb").write(b"icns" + struct.pack(">I", len(body) + 8) + body)
