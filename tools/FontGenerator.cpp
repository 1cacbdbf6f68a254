// Renders the game's bitmap fonts from DejaVu (fonts-dejavu-core) with FreeType: the built-in
// "SystemFont" (compiled into the program as src/Framework/SystemFontData.cpp) and the sample
// fonts in data/Font/. Each font is a PNG of white-filled glyphs and a description in the
// "[HGEFONT]" format, one "Char" line for every Windows-1250 code from 32 to 255.
//
// Run from the repository root after a build:  build/<dir>/tools/FontGenerator [repo root]
// Optional: --png <file> also writes SystemFont's image, for looking at it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stb/stb_image_write.h>

#include "Platform/System/CodePage.h"

namespace {

const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct FontStyle {
    std::string ttf;        // file in kFontFolder
    int cellHeight;         // every glyph rectangle has this height
    int maxPixelSize;       // the largest size tried; smaller ones until the glyphs fit the cell
    int outline;            // dark outline radius in pixels (0 = none)
    uint32_t fill;          // RGB of the glyph body
    bool fixedShifts;       // pre- and post-shift -1 for every glyph (SystemFont)
    int imageWidth;         // 0 = smallest power of two that holds the glyphs
    int imageHeight;
    int tracking;           // the tracking the game sets on the font; the post-shifts make up for it
};

struct Glyph {
    int code = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int pre = 0, post = 0;
};

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> fill, edge;  // coverage of the body and of the outline
};

struct RenderedGlyph {
    int advance = 0, left = 0, top = 0;
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

uint32_t DecodeUtf8(const std::string& s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.empty()) return 0;
    if (p[0] < 0x80) return p[0];
    if ((p[0] & 0xE0) == 0xC0 && s.size() >= 2) return ((p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    if ((p[0] & 0xF0) == 0xE0 && s.size() >= 3) return ((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    return 0xFFFD;
}

uint32_t CodePointOf(int code) { return DecodeUtf8(Platform::Cp1250ToUtf8(std::string(1, char(code)))); }

bool RenderGlyph(FT_Face face, uint32_t codePoint, RenderedGlyph& out) {
    FT_UInt index = FT_Get_Char_Index(face, codePoint);  // 0: the font's "missing" box
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return false;
    FT_GlyphSlot slot = face->glyph;
    out.advance = int((slot->advance.x + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = int(slot->bitmap.width);
    out.rows = int(slot->bitmap.rows);
    out.coverage.assign(size_t(out.width) * out.rows, 0);
    for (int r = 0; r < out.rows; ++r)
        std::memcpy(&out.coverage[size_t(r) * out.width], slot->bitmap.buffer + r * slot->bitmap.pitch,
                    size_t(out.width));
    return true;
}

// Places the glyphs in rows of cell height, left to right, one pixel apart.
bool Pack(std::vector<Glyph>& glyphs, int width, int height) {
    int x = 0, y = 0;
    for (Glyph& g : glyphs) {
        if (g.w > width) return false;
        if (x + g.w > width) {
            x = 0;
            y += g.h;
        }
        if (y + g.h > height) return false;
        g.x = x;
        g.y = y;
        x += g.w + 1;
    }
    return true;
}

bool MakeFont(const FontStyle& style, std::vector<uint8_t>& png, std::string& description) {
    FT_Library library;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face;
    std::string path = std::string(kFontFolder) + style.ttf;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        FT_Done_FreeType(library);
        return false;
    }

    const int pad = style.fixedShifts ? 1 : style.outline + 1;
    std::vector<RenderedGlyph> rendered(224);
    int baseline = 0, pixelSize = 0;
    for (int size = style.maxPixelSize; size >= 6; --size) {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        int ascent = 0, descent = 0;
        for (int code = 32; code < 256; ++code) {
            RenderedGlyph& r = rendered[code - 32];
            if (!RenderGlyph(face, CodePointOf(code), r)) r = RenderedGlyph();
            if (r.rows > 0) {
                ascent = std::max(ascent, r.top);
                descent = std::max(descent, r.rows - r.top);
            }
        }
        int margin = style.outline + 1;
        if (ascent + descent + 2 * margin <= style.cellHeight) {
            baseline = margin + ascent + (style.cellHeight - 2 * margin - ascent - descent) / 2;
            pixelSize = size;
            break;
        }
    }

    if (!pixelSize) {
        std::fprintf(stderr, "%s: no size fits a cell of %d pixels\n", style.ttf.c_str(), style.cellHeight);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }
    std::printf("%s at %d pixels, baseline %d\n", style.ttf.c_str(), pixelSize, baseline);

    std::vector<Glyph> glyphs(224);
    for (int code = 32; code < 256; ++code) {
        const RenderedGlyph& r = rendered[code - 32];
        Glyph& g = glyphs[code - 32];
        g.code = code;
        g.h = style.cellHeight;
        if (style.fixedShifts) {
            // The pen moves by w - 2, so the rectangle is the advance plus a pixel on each side;
            // ink that reaches further widens it.
            g.w = std::max(r.advance, r.left + r.width) + 2;
            g.pre = g.post = -1;
        } else {
            g.w = r.width + 2 * pad;
            g.pre = r.left - pad;
            g.post = r.advance - (r.left + r.width + pad) - style.tracking;
        }
    }

    int width = style.imageWidth, height = style.imageHeight;
    if (!width) {
        for (width = 64; width <= 4096; width *= 2) {
            for (height = 64; height <= width; height *= 2)
                if (Pack(glyphs, width, height)) break;
            if (height <= width) break;
        }
    }
    if (!Pack(glyphs, width, height)) {
        std::fprintf(stderr, "%s: the glyphs do not fit %dx%d\n", style.ttf.c_str(), width, height);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        return false;
    }

    Bitmap image;
    image.width = width;
    image.height = height;
    image.fill.assign(size_t(width) * height, 0);
    image.edge.assign(size_t(width) * height, 0);
    for (int code = 32; code < 256; ++code) {
        const RenderedGlyph& r = rendered[code - 32];
        const Glyph& g = glyphs[code - 32];
        int ox = g.x + (style.fixedShifts ? 1 + r.left : pad);
        int oy = g.y + baseline - r.top;
        for (int row = 0; row < r.rows; ++row) {
            for (int col = 0; col < r.width; ++col) {
                int px = ox + col, py = oy + row;
                // Never outside the glyph's own rectangle.
                if (px < g.x || px >= g.x + g.w || py < g.y || py >= g.y + g.h) continue;
                image.fill[size_t(py) * width + px] = r.coverage[size_t(row) * r.width + col];
            }
        }
        if (style.outline <= 0) continue;
        for (int py = g.y; py < g.y + g.h; ++py) {
            for (int px = g.x; px < g.x + g.w; ++px) {
                int best = 0;
                for (int dy = -style.outline; dy <= style.outline; ++dy)
                    for (int dx = -style.outline; dx <= style.outline; ++dx) {
                        if (dx * dx + dy * dy > style.outline * style.outline + 1) continue;
                        int sx = px + dx, sy = py + dy;
                        if (sx < g.x || sx >= g.x + g.w || sy < g.y || sy >= g.y + g.h) continue;
                        best = std::max(best, int(image.fill[size_t(sy) * width + sx]));
                    }
                image.edge[size_t(py) * width + px] = uint8_t(best);
            }
        }
    }

    // RGBA: the body in the fill colour over a black outline.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    const int fr = (style.fill >> 16) & 0xFF, fg = (style.fill >> 8) & 0xFF, fb = style.fill & 0xFF;
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        int body = image.fill[i];
        int alpha = std::max(body, int(image.edge[i]));
        int mix = alpha ? body * 255 / alpha : 255;  // share of the body in the visible pixel
        rgba[i * 4 + 0] = uint8_t(fr * mix / 255);
        rgba[i * 4 + 1] = uint8_t(fg * mix / 255);
        rgba[i * 4 + 2] = uint8_t(fb * mix / 255);
        rgba[i * 4 + 3] = uint8_t(alpha);
    }

    png.clear();
    stbi_write_png_compression_level = 9;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    bool ok = stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) != 0;

    description = "[HGEFONT]\n";
    char line[96];
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof(line), "Char=%02X,%d,%d,%d,%d,%d,%d\n", g.code, g.x, g.y, g.w, g.h, g.pre, g.post);
        description += line;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

bool WriteSystemFontSource(const std::string& path, const std::vector<uint8_t>& png, const std::string& description) {
    std::string out;
    out += "// Generated by tools/FontGenerator.cpp from DejaVu Sans; do not edit.\n";
    out += "#include \"Framework/SystemFontData.h\"\n\n";
    out += "const unsigned char kSystemFontImage[] = {\n";
    char buf[16];
    for (size_t i = 0; i < png.size(); ++i) {
        if (i % 20 == 0) out += "   ";
        std::snprintf(buf, sizeof(buf), " %u,", unsigned(png[i]));
        out += buf;
        if (i % 20 == 19 || i + 1 == png.size()) out += "\n";
    }
    out += "};\n";
    out += "const unsigned int kSystemFontImageSize = sizeof(kSystemFontImage);\n\n";
    out += "const char kSystemFontDescription[] =\n";
    size_t start = 0;
    while (start < description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string::npos) end = description.size() - 1;
        out += "    \"" + description.substr(start, end - start) + "\\n\"\n";
        start = end + 1;
    }
    out += "    ;\n";
    out += "const unsigned int kSystemFontDescriptionSize = sizeof(kSystemFontDescription) - 1;\n";
    return WriteFile(path, out.data(), out.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::string root = ".";
    std::string pngCopy;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            pngCopy = argv[++i];
        else
            root = argv[i];
    }

    std::vector<uint8_t> png;
    std::string description;
    // SystemFont: 224 glyphs, 32 pixels high, in 512 by 512.
    FontStyle system{"DejaVuSans.ttf", 32, 26, 0, 0xFFFFFF, true, 512, 512, 0};
    if (!MakeFont(system, png, description)) return 1;
    if (!WriteSystemFontSource(root + "/src/Framework/SystemFontData.cpp", png, description)) return 1;
    if (!pngCopy.empty() && !WriteFile(pngCopy, png.data(), png.size())) return 1;
    std::printf("SystemFont: %zu bytes of PNG, %zu characters of description\n", png.size(), description.size());

    struct Sample {
        const char* name;
        FontStyle style;
    };
    const Sample samples[] = {
        // "Main": the text entities' default font, white on a dark outline for any background.
        // Its post-shifts make up for the credits' tracking of -7, where it is read the most.
        {"main", {"DejaVuSans.ttf", 28, 22, 1, 0xFFFFFF, false, 0, 0, -7}},
        // "SchoolbookBI31" (also "Comics"): headings and dialogs, warm cream bold italic serif.
        {"SchoolbookBI31", {"DejaVuSerif-BoldItalic.ttf", 40, 31, 2, 0xFFF2D6, false, 0, 0, 0}},
        // "Options": menu and option captions, bold and outlined.
        {"options", {"DejaVuSans-Bold.ttf", 32, 24, 2, 0xFFFFFF, false, 0, 0, -8}},
        // "TimesNewRoman13": small print.
        {"TimesNewRoman13", {"DejaVuSerif.ttf", 18, 13, 1, 0xFFFFFF, false, 0, 0, -4}},
        // The Bookman family: the task list in dark ink for the parchment, then a blue and a
        // larger orange for dark grounds.
        {"Bookman18", {"DejaVuSerif.ttf", 26, 18, 0, 0x3A2414, false, 0, 0, -5}},
        {"Bookman18Blue", {"DejaVuSerif-Bold.ttf", 26, 18, 1, 0x9CCBFF, false, 0, 0, -5}},
        {"Bookman24Orange", {"DejaVuSerif-Bold.ttf", 34, 24, 2, 0xFFA63C, false, 0, 0, -3}},
        // "Calisto_MT_31": large italic headings.
        {"Calisto_MT_31", {"DejaVuSerif-Italic.ttf", 40, 31, 2, 0xFFF2D6, false, 0, 0, -4}},
        // "profile": player names.
        {"profile", {"DejaVuSansCondensed-Bold.ttf", 28, 20, 1, 0xFFFFFF, false, 0, 0, 0}},
        // "System": plain developer text.
        {"System", {"DejaVuSans.ttf", 20, 15, 1, 0xFFFFFF, false, 0, 0, 0}},
    };
    for (const Sample& sample : samples) {
        if (!MakeFont(sample.style, png, description)) return 1;
        std::string image = std::string(sample.name) + ".png";
        std::string text = description;
        text.insert(std::strlen("[HGEFONT]\n"), "Bitmap=" + image + "\n");
        std::string base = root + "/data/Font/" + sample.name;
        if (!WriteFile(base + ".png", png.data(), png.size()) || !WriteFile(base + ".fnt", text.data(), text.size()))
            return 1;
        std::printf("%s: %zu bytes of PNG\n", sample.name, png.size());
    }
    return 0;
}
