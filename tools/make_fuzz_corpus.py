#!/usr/bin/env python3
"""Builds the seed corpora of the fuzzing targets, fuzz/corpus/<target>/, from the sample data
and from small hand-made cases. Files in a corpus that this script does not make (seeds added by
hand) are left as they are. Reproducible: the same tree gives the same files. Uses sox for
tiny Ogg Vorbis files when it is installed (tools/setup.sh installs it)."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(ROOT, "fuzz", "corpus")
# Each target's corpus stays small, so the replay in the test run takes seconds.
MAX_TARGET_BYTES = 100 * 1024


def data_file(*parts):
    with open(os.path.join(DATA, *parts), "rb") as f:
        return f.read()


# Images -----------------------------------------------------------------------------------------

def bmp(width, height, bits):
    if bits == 8:
        palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(256))
        row = bytes((x * 37) & 0xFF for x in range(width))
    else:
        palette = b""
        row = b"".join(struct.pack("<BBB", x * 8 & 0xFF, 0x40, 0xC0)[: bits // 8] +
                       (b"\xff" if bits == 32 else b"") for x in range(width))
    stride = (len(row) + 3) & ~3
    pixels = (row + b"\0" * (stride - len(row))) * height
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       256 if bits == 8 else 0, 0)
    return header + info + palette + pixels


def tga(width, height, rle, bits=32):
    image_type = 10 if rle else 2
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, image_type, 0, 0, 0, 0, 0, width, height, bits, 0x28)
    pixel = bytes([0x20, 0x80, 0xE0, 0xFF][: bits // 8])
    if rle:
        body = b""
        left = width * height
        while left:
            run = min(left, 128)
            body += bytes([0x80 | (run - 1)]) + pixel
            left -= run
    else:
        body = pixel * (width * height)
    return header + body


def png(width, height, color_type):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    raw = b""
    for y in range(height):
        raw += b"\0" + bytes(((x * 17 + y * 5 + c * 40) & 0xFF) for x in range(width) for c in range(channels))

    def chunk(kind, payload):
        return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    if color_type == 3:
        out += chunk(b"PLTE", bytes(range(256)) * 3)
        out += chunk(b"tRNS", bytes(range(0, 256, 16)))
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    return out


def jpeg_gray8():
    """An 8 x 8 grey baseline JPEG: one block, DC difference 0, no AC terms."""
    soi, eoi = b"\xff\xd8", b"\xff\xd9"
    dqt = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 8, 8, 1) + b"\x01\x11\x00"
    # One code of length 1 in each table: DC category 0, AC end of block.
    dht_dc = b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + b"\x01" + b"\x00" * 15 + b"\x00"
    dht_ac = b"\xff\xc4" + struct.pack(">H", 20) + b"\x10" + b"\x01" + b"\x00" * 15 + b"\x00"
    sos = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x3f\x00"
    return soi + dqt + sof + dht_dc + dht_ac + sos + b"\x3f" + eoi


def dds(width, height, fourcc=None, bits=0, masks=(0, 0, 0, 0), pf_flags=0, data=b""):
    flags = 0x1 | 0x2 | 0x4 | 0x1000
    if fourcc:
        pf_flags |= 0x4
        flags |= 0x80000
        pitch = len(data)
    else:
        flags |= 0x8
        pitch = width * bits // 8
    pf = struct.pack("<II4sIIIII", 32, pf_flags, fourcc or b"\0\0\0\0", bits, *masks)
    header = struct.pack("<IIIIIII", 124, flags, height, width, pitch, 0, 1) + b"\0" * 44 + pf
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    return b"DDS " + header + data


def dds_cases():
    block1 = struct.pack("<HHI", 0xF800, 0x001F, 0x1B1B1B1B)
    alpha3 = bytes(range(0, 256, 32))
    alpha5 = bytes([255, 0]) + b"\x24\x92\x49\x24\x92\x49"
    return {
        "dxt1_8x8.dds": dds(8, 8, b"DXT1", data=block1 * 4),
        "dxt1_5x3_partial_blocks.dds": dds(5, 3, b"DXT1", data=block1 * 2),
        "dxt3_4x4.dds": dds(4, 4, b"DXT3", data=alpha3 + block1),
        "dxt5_4x8.dds": dds(4, 8, b"DXT5", data=(alpha5 + block1) * 2),
        "argb32_4x4.dds": dds(4, 4, bits=32, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000), pf_flags=0x41,
                              data=bytes(range(64))),
        "rgb24_3x2.dds": dds(3, 2, bits=24, masks=(0xFF0000, 0xFF00, 0xFF, 0), pf_flags=0x40, data=bytes(range(18))),
        "rgb565_2x2.dds": dds(2, 2, bits=16, masks=(0xF800, 0x7E0, 0x1F, 0), pf_flags=0x40, data=bytes(range(8))),
        "luminance8_4x1.dds": dds(4, 1, bits=8, masks=(0xFF, 0, 0, 0), pf_flags=0x20000, data=b"\x00\x40\x80\xff"),
        "alpha8_2x2.dds": dds(2, 2, bits=8, masks=(0, 0, 0, 0xFF), pf_flags=0x2, data=b"\x10\x20\x30\x40"),
    }


# Sounds -----------------------------------------------------------------------------------------

def wav(channels, bits, rate, frames, extra_chunk=False):
    sample = b"\x80" if bits == 8 else struct.pack("<h", 1000)
    data = b"".join(sample * channels for _ in range(frames))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if extra_chunk:
        chunks = b"LIST" + struct.pack("<I", 5) + b"INFOx\0" + chunks
    chunks += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def ogg_crc(page):
    crc = 0
    for byte in page:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else crc << 1
            crc &= 0xFFFFFFFF
    return crc


def with_serial(ogg, serial):
    """The same stream under another serial number, so two of them chain as two links."""
    out = bytearray()
    pos = 0
    while pos + 27 <= len(ogg) and ogg[pos:pos + 4] == b"OggS":
        segments = ogg[pos + 26]
        body = sum(ogg[pos + 27:pos + 27 + segments])
        page = bytearray(ogg[pos:pos + 27 + segments + body])
        page[14:18] = struct.pack("<I", serial)
        page[22:26] = b"\0\0\0\0"
        page[22:26] = struct.pack("<I", ogg_crc(bytes(page)))
        out += page
        pos += len(page)
    return bytes(out + ogg[pos:])


def sox_ogg(args):
    if not shutil.which("sox"):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "s.ogg")
        try:
            # -R: repeatable (fixed serial number and dither), so the corpus reproduces.
            subprocess.run(["sox", "-R", "-n"] + args[0] + [path] + args[1], check=True, capture_output=True)
        except (OSError, subprocess.CalledProcessError):
            return None
        with open(path, "rb") as f:
            return f.read()


# The HTML log -------------------------------------------------------------------------------------

def html_log(runs):
    head = ('<html>\n<head>\n<title>Game log</title></head>\n<body>\n\t\t<P><FONT face="Arial" color="#999999">\n'
            '\t\t\t<TABLE id="Table1" cellSpacing="0" cellPadding="0" border="0">\n\t\t\t\t<TBODY>\n')
    sep = "-" * 224
    body = ""
    for run in range(runs):
        body += ('\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan="2" height="19"><FONT color="#999999" size="2">' + sep +
                 '</FONT>\n\t\t\t</TD></TR>\n\t\t\t<TR>\n\t\t\t\t<TD width="96" colSpan="2" height="1">\n'
                 '\t\t\t\t\t<P><STRONG><FONT color="black" size="2">0%d.01.2026, 10:00</FONT></STRONG></P>\n'
                 '\t\t\t\t</TD>\n\t\t\t</TR>\n' % (run + 1) +
                 '\t\t\t<TR>\n\t\t\t\t<TD width="96" colSpan="2" height="1">\n\t\t\t\t\t<P><FONT color="black" '
                 'size="2">Computername: machine%d</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n' % run)
        body += ('<TR>\n\t<TD width="12" height="8" valign="TOP"><FONT color="#999999" size="2">\n10:00:0%d:  '
                 '\t\t</FONT></TD>\t<TD width="1800" height="8"><FONT size="2">\n\t<FONT color="black" size="2">\n'
                 '\t\t<STRONG><FONT color="black">Info:</FONT>\n\t\t</STRONG></FONT>run %d\t</FONT></TD>\n</TR>\n'
                 % (run, run))
    footer = '</TBODY></TABLE></FONT><FONT color="#999999"></P></FONT></body></html>'
    return (head + body + footer).encode()


# The corpora ----------------------------------------------------------------------------------------

# The script surface: bytes that the target decodes into a program (fuzz/ScriptSurfaceFuzz.cpp).
# The first byte picks the scene (0 none, 1 the level, 2 the menu, 3 the intro), then each
# statement is an operation byte (its low four bits; 15 with bit 4 clear runs frames) followed
# by the bytes it reads, here from a fixed pseudo-random stream. One seed per kind of statement,
# each with a frame step.
SCRIPT_SURFACE_OPS = {
    "new": 0, "factory": 1, "call": 2, "call_named": 4, "destroy": 5, "drop": 6, "collect": 7,
    "attach": 8, "detach": 9, "chain": 10, "cycle": 11, "global": 12, "attribute": 13,
    "init_through_instance": 14, "frames": 15, "global_call": 31,
}


def script_surface_seed(op, scene, stream_seed, statements=6):
    seed = stream_seed
    out = bytearray([scene])

    def noise(n):
        nonlocal seed
        for _ in range(n):
            seed = (1103515245 * seed + 12345) & 0x7FFFFFFF
            out.append(seed >> 16 & 0xFF)

    for i in range(statements):
        out.append(1 if i == 0 else op)  # a made object first
        noise(10)
        if i == statements // 2:
            out.append(15)
            noise(6)
    return bytes(out)


def script_surface_corpus():
    files = {}
    for i, (name, op) in enumerate(sorted(SCRIPT_SURFACE_OPS.items())):
        files[name] = script_surface_seed(op, i % 4, 1000 + i)
    return files


def corpora():
    c = {}
    main_res = data_file("Resource", "main.res")
    c["resource_script"] = {
        "main.res": main_res,
        "every_command.res": b"""; one of each command
Texture Tex { filename = data\\Images\\star.png  mipmap = true  resgroup = 2 }
Sprite Spr { texture = Tex  rect = 0,0,16,16  hotspot = 8,8  blendmode = COLORADD,ALPHAADD,NOZWRITE
  color = 80FF0000  z = 0.25  flip = true,false  resgroup = 2 }
Sprite Copy : Spr { color = FFFFFFFF }
Animation Anim { texture = Tex  rect = 0,0,8,8  frames = 4  fps = 10  mode = REVERSE,NOLOOP,PINGPONG }
Font Fnt { filename = data\\Font\\main.fnt }
StringTable Strings { filename = data\\Text\\English.txt }
Particle Smoke { filename = data\\ParticleSystem\\smoke.psi  sprite = Spr }
Resource Raw { filename = data\\Text\\English.txt }
Sound Snd { filename = a.ogg }
Music Mus { filename = b.ogg }
Stream Str { filename = c.ogg }
Target Tgt { size = 64,64 }
Distortion Dis { texture = Tex  mesh = 4,4 }
"Quoted Name" "Texture With Blanks" { filename = "data\\Images\\cursor.png" }
""",
        "include.res": b'Include in.res\nInclude "other.res"\nTexture T { filename = x.png }\n',
        "broken.res": b"Sprite { texture = \nrect = 1,2\n}\n}\nTexture : Missing { filename\n",
    }
    english = data_file("Text", "English.txt")
    c["string_table"] = {
        "English.txt": english,
        "multiline.txt": b'[HGESTRINGTABLE]\n; comment\nA="one"\nB = "two\n   lines"\nC="tab\\t and \\"quote\\" \\n"\nA="newer"\n',
        "bad_header.txt": b"[HGESTRING]\nA=\"x\"\n",
        "unterminated.txt": b'[HGESTRINGTABLE]\nA="never closed\n',
    }
    small_font = (b"[HGEFONT]\r\nBitmap=font.png\r\nChar=\" \",0,0,4,16,0,1\r\nChar=\"A\",4,0,8,16,-1,1\r\n"
                  b"Char=42,12,0,8,16,0,0\r\nChar=3F,20,0,8,16,1,-1\r\nChar=FF,28,0,8,16,0,0\r\n")
    for name in ("font", "font_ex"):
        c[name] = {
            "main.fnt": data_file("Font", "main.fnt"),
            "SchoolbookBI31.fnt": data_file("Font", "SchoolbookBI31.fnt"),
            "small.fnt": small_font,
            "two_bitmaps.fnt": b"[HGEFONT]\nBitmap=font.png\nChar=41,0,0,8,8,0,0\nBitmap=main.png\nChar=42,0,0,300,300,0,0\n",
        }
    c["image"] = {
        "cursor.png": data_file("Images", "cursor.png"),
        "star.png": data_file("Images", "star.png"),
        "gray_8x8.jpg": jpeg_gray8(),
        "palette_4x4.png": png(4, 4, 3),
        "gray_alpha_3x3.png": png(3, 3, 4),
        "rgb24_5x3.bmp": bmp(5, 3, 24),
        "palette8_4x2.bmp": bmp(4, 2, 8),
        "rgba32_3x3.tga": tga(3, 3, False),
        "rle32_200x2.tga": tga(200, 2, True),
        "rgb24_2x2.tga": tga(2, 2, False, 24),
        "dxt1_8x8.dds": dds_cases()["dxt1_8x8.dds"],
    }
    c["dds"] = dds_cases()
    c["settings"] = {
        "app.ini": b"[SYSTEM]\nWindowed=1\nSysCursor=0\nSoundVolume=0.800000\nMusicVolume=0.500000\nLanguage=1\n"
                   b"[LANGUAGES]\n1=data\\Text\\English.txt\n",
        "windows.ini": b"; written on Windows\r\n[system]\r\n  windowed = \"0\" \r\nMUSICVOLUME=1e3\r\n[SYSTEM]\r\nLanguage=2",
        "no_section.ini": b"Windowed=1\n=empty key\n[\n[]\n[LANGUAGES\n",
    }
    xml = (b'<?xml version="1.0" encoding="windows-1250"?>\n<Users current="0">\n'
           b'  <User name="Ada" level="3"><Progress>done</Progress></User>\n'
           b'  <User name="B&amp;b &#x10D;"/>\n  <!-- a comment -->\n  <![CDATA[raw <text>]]>\n</Users>\n')
    c["xml_document"] = {
        "users.xml": xml,
        "utf8_bom.xml": b"\xef\xbb\xbf<r a='1' b=\"2\">text<c/>tail</r>",
        "deep.xml": b"<a>" * 50 + b"x" + b"</a>" * 50,
        "doctype.xml": b'<!DOCTYPE r [<!ENTITY e "entity">]><r>&e;</r>',
    }
    c["event_xml"] = {
        "LoadScreen.xml": b'<?xml version="1.0"?>\n<LoadScreen>\n\t<Background file="data\\Images\\load.png"/>\n'
                          b'\t<Bar x="100" y="600" width="824">\n\t\t<Text>Loading</Text>\n\t</Bar>\n</LoadScreen>\n',
        "users.xml": xml,
        "long_text.xml": b"<r><t>" + b"long element text " * 60 + b"</t></r>",
        "unclosed.xml": b"<r><a>",
    }
    c["path_move"] = {
        "smoke.xml": b'<?xml version="1.0"?>\n<PathMove PathSmoothType="1" IsCyclic="false"'
                     b' ConcatenateFirstAndLast="false" Resolution="64" Velocity="700" Acceleration="0"'
                     b' PolynomialDegree="4">\n\t<Point x="215" y="590"/>\n\t<Point x="315" y="590"/>\n'
                     b'\t<Point x="400" y="300"/>\n\t<Point x="500" y="360"/>\n</PathMove>\n',
        "closed_cyclic.xml": b'<PathMove PathSmoothType="1" IsCyclic="true" ConcatenateFirstAndLast="true"'
                             b' Velocity="300" Acceleration="-20"><Point a="0" b="0"/><Point a="100" b="0"/>'
                             b'<Point a="100" b="100"/></PathMove>',
        "straight_on_target.xml": b'<PathMove IsCyclic="1" Velocity="1e30"><Point x="0" y="0"/>'
                                  b'<Point x="0" y="0"/></PathMove>',
        "odd_settings.xml": b'<PathMove PathSmoothType="2" Resolution="-3" PolynomialDegree="40" Velocity="x">'
                            b'<Point x="1"/><Point x="1" y="2" z="3"/></PathMove>',
        "cut_short.xml": b'<PathMove Velocity="5">\n<Point x="1" y="2"/>\n<Point x="3"',
    }
    sample = data_file("Screens", "LoadScreen.xml")
    c["load_screen_xml"] = {
        "LoadScreen.xml": sample,
        "cut_short.xml": sample[: len(sample) // 2],
        "nested_and_empty.xml": b"<L><ResourceToCache/><G><ResourceToCache>deep</ResourceToCache></G>"
                                b"<ResourceToCache>a<b/>c</ResourceToCache></L>",
    }
    c["text_list"] = {
        "GameInit.lua": data_file("Lua", "GameInit.lua"),
        "crlf.txt": b"first\r\nsecond\r\n\r\nlast without end",
        "lone_cr.txt": b"a\rb\n\n\r\n\r\r\n",
    }
    ogg = sox_ogg(([], ["synth", "0.05", "sine", "440"]))
    ogg_stereo = sox_ogg((["-r", "11025", "-c", "2"], ["synth", "0.02", "square", "220"]))
    c["ogg"] = {}
    for name, body in (("sine_mono.ogg", ogg), ("square_stereo.ogg", ogg_stereo)):
        if body:
            c["ogg"][name] = body
    if ogg:
        c["ogg"]["cut_in_half.ogg"] = ogg[: len(ogg) // 2]
        c["ogg"]["chained_same_format.ogg"] = ogg + with_serial(ogg, 0x5EED)
        if ogg_stereo:
            c["ogg"]["chained_format_change.ogg"] = ogg + with_serial(ogg_stereo, 0x5EED)
        # Two streams under one serial number: the granule positions start again midway.
        c["ogg"]["restarted_granules.ogg"] = ogg + ogg
    c["ogg"]["pages_only.ogg"] = b"OggS\0\x02" + b"\0" * 20 + b"\x01\x1e\x01vorbis" + b"\0" * 23
    c["wav"] = {
        "mono16.wav": wav(1, 16, 22050, 64),
        "stereo8.wav": wav(2, 8, 11025, 32),
        "with_list_chunk.wav": wav(1, 16, 8000, 16, extra_chunk=True),
        "truncated.wav": wav(2, 16, 44100, 40)[:70],
    }
    c["code_page"] = {
        "ascii.txt": b"Skellan Tobbel 2: plain text, 0123456789 ?!",
        "cp1250.txt": bytes(range(0x80, 0x100)),
        "utf8.txt": "Příliš žluťoučký kůň úpěl ďábelské ódy – „€“ ŁŚŹ".encode("utf-8"),
        "mixed.txt": "€".encode("utf-8") + b"\x80\xe2\x82" + "ň".encode("utf-8") + b"\xf0\x9f\x98\x80\xff",
    }
    c["data_path"] = {
        "lua.txt": b"data\\lua\\gameinit.lua",
        "upper.txt": b"DATA/LUA/SCREENS/MENU.LUA",
        "doubled.txt": b"Data//Text\\\\ENGLISH.txt",
        "dot.txt": b"./Data/./Lua/../Lua/GameInit.lua",
        "file.txt": b"file",
        "link.txt": b"Data/up/file",
        "missing.txt": b"Data/Nothing/here.txt",
        "absolute.txt": b"/tmp",
    }
    c["do_string"] = {
        "GameInit.lua": data_file("Lua", "GameInit.lua"),
        "basics.lua": b"local t = {} for i = 1, 10 do t[#t + 1] = i * 2 end\n"
                      b"local s = table.concat(t, ',') assert(#s > 0)\n"
                      b"x = string.format('%d %s %5.2f', 3, 'a', 1.5)\n"
                      b"local ok, err = pcall(error, 'boom') y = string.gsub('abc', '%w', '%0%0')\n",
        "coroutines.lua": b"local co = coroutine.wrap(function(a) while true do a = coroutine.yield(a + 1) end end)\n"
                          b"for i = 1, 5 do co(i) end\n",
        "metatables.lua": b"local mt = { __index = function(t, k) return k end, __call = function() return 1 end }\n"
                          b"local o = setmetatable({}, mt) local v = o.name .. o() \n",
        "xml.lua": b'local d = XMLDocument("Root") local r = d:GetRootElement()\n'
                   b'r:AddAttribute("a", "1") r:SetText("text") local s = r:GetString("")\n',
        "loop.lua": b"while true do end",
        "syntax_error.lua": b"function (",
        "error_object.lua": b"error({})",
        "memory.lua": b"local s = string.rep('x', 1e6) local t = {} for i = 1, 200 do t[i] = s .. i end",
        "empty_rep.lua": b"local s = string.rep('', 1e15)",
    }
    c["html_log"] = {
        "one_run.html": html_log(1),
        "seven_runs.html": html_log(7),
        "windows.html": html_log(3).replace(b"\n", b"\r\n"),
        "no_runs.html": b"<html><body>Computername:</body></html>",
    }
    smoke = data_file("ParticleSystem", "Smoke.psi")
    seed = 20240601
    noise = bytearray()
    for _ in range(128):
        seed = (1103515245 * seed + 12345) & 0x7FFFFFFF
        noise.append(seed >> 16 & 0xFF)
    c["script_surface"] = script_surface_corpus()
    c["particle_file"] = {
        "Smoke.psi": smoke,
        "Tail.psi": data_file("ParticleSystem", "Tail.psi"),
        "short.psi": smoke[:100],
        "random.psi": bytes(noise),
    }
    return c


def main():
    total_ok = True
    for target, files in sorted(corpora().items()):
        folder = os.path.join(OUT, target)
        os.makedirs(folder, exist_ok=True)
        for name, body in sorted(files.items()):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(body)
        # Seeds committed by hand stay: only the files made here are rewritten.
        present = os.listdir(folder)
        kept = [name for name in present if name not in files]
        size = sum(os.path.getsize(os.path.join(folder, name)) for name in present)
        if size > MAX_TARGET_BYTES:
            print("make_fuzz_corpus: %s is %d bytes, more than %d" % (target, size, MAX_TARGET_BYTES), file=sys.stderr)
            total_ok = False
        print("%-16s %3d files %7d bytes (%d kept as they were)" % (target, len(files) + len(kept), size, len(kept)))
    return 0 if total_ok else 1


if __name__ == "__main__":
    sys.exit(main())
