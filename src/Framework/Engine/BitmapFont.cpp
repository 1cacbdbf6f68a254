/*
 * Turns a text description into a table of 256 glyph sprites and measures strings with it.
 * ReadDescriptionFile fetches the bytes and hands them to ReadDescription, which takes line after
 * line from LineReader, loads images through LoadImage and builds sprites through AddGlyph.
 * Colour, depth and blend mode are stored and also pushed to the sprites that exist, while
 * AddGlyph applies the stored values to new ones, so the order of setting and loading does not
 * matter. Measuring resolves characters through GlyphIndex and adds unscaled advances; scale and
 * proportion come in at the end.
 */
#include "Framework/Engine/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Framework/Engine/hgeSprite.h"

namespace {

const char kHeader[] = "[HGEFONT]";

bool StartsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// Splits a description into its lines; runs of breaks are one break, overlong lines are cut.
class LineReader {
public:
    // Keeps bare pointers into the caller's data, which must outlive the reader and need not end
    // with a zero.
    LineReader(const char* data, size_t size) : p(data), end(data + size) {}

    // Breaks are skipped after a line, not before it, so data that starts with a break gives an
    // empty first line, and the header check then fails.
    bool Next(std::string& line, bool& cut) {
        if (p >= end) return false;
        const char* start = p;
        while (p < end && *p && !IsBreak(*p)) ++p;
        size_t length = size_t(p - start);
        cut = length > size_t(BitmapFont::kMaxLineLength);
        line.assign(start, cut ? size_t(BitmapFont::kMaxLineLength) : length);
        if (p < end && !*p) p = end;  // text ends at a zero
        while (p < end && IsBreak(*p)) ++p;
        return true;
    }

private:
    const char* p;
    const char* end;
};

// Stops at the terminating zero at the latest, so p must point into a zero-terminated string.
void SkipBlanks(const char*& p) {
    while (*p == ' ' || *p == '\t') ++p;
}

// One integer preceded by a comma, blanks allowed around the comma.
bool ReadField(const char*& p, int& value) {
    SkipBlanks(p);
    if (*p != ',') return false;
    ++p;
    SkipBlanks(p);
    char* after = nullptr;
    long v = std::strtol(p, &after, 10);
    // No digits were found. p already stands behind the comma, which is harmless because the
    // caller drops the whole line.
    if (after == p) return false;
    // The limit of a million either way keeps sums such as x + w in AddGlyph far from int
    // overflow.
    if (v > 1000000) v = 1000000;
    if (v < -1000000) v = -1000000;
    value = int(v);
    p = after;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// hgeCreate takes a reference on the shared engine, which the destructor gives back. It yields
// null on a version mismatch, hence the checks of hge.
BitmapFont::BitmapFont()
    : hge(hgeCreate(HGE_VERSION)),
      hTexture(0),
      fHeight(0.0f),
      fScale(1.0f),
      fProportion(1.0f),
      fRot(0.0f),
      fTracking(0.0f),
      fSpacing(1.0f),
      dwCol(0xFFFFFFFF),
      fZ(0.5f),
      nBlend(BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE) {
    for (int i = 0; i < 256; ++i) {
        letters[i] = nullptr;
        pre[i] = 0.0f;
        post[i] = 0.0f;
    }
}

BitmapFont::~BitmapFont() {
    // Sprites go first, then the textures, and the engine reference last, since that release may
    // destroy the engine.
    for (int i = 0; i < 256; ++i) delete letters[i];
    if (hge) {
        for (HTEXTURE tex : ownedTextures) hge->Texture_Free(tex);
        // A texture that did not come from LoadImage is missing from the list but is freed here
        // too; the search prevents freeing one twice.
        if (hTexture && std::find(ownedTextures.begin(), ownedTextures.end(), hTexture) == ownedTextures.end())
            hge->Texture_Free(hTexture);
        hge->Release();
    }
}

void BitmapFont::SetColor(DWORD col) {
    dwCol = col;
    for (hgeSprite* letter : letters)
        if (letter) letter->SetColor(col);
}

void BitmapFont::SetZ(float z) {
    fZ = z;
    for (hgeSprite* letter : letters)
        if (letter) letter->SetZ(z);
}

void BitmapFont::SetBlendMode(int blend) {
    nBlend = blend;
    for (hgeSprite* letter : letters)
        if (letter) letter->SetBlendMode(blend);
}

int BitmapFont::GlyphIndex(unsigned char chr) const {
    if (letters[chr]) return chr;
    if (letters[(unsigned char)'?']) return '?';
    return -1;
}

float BitmapFont::GetCharAdvance(unsigned char chr) const {
    int i = GlyphIndex(chr);
    // Pre 1, sprite width 8, post -1 and tracking 2 advance by 10. Tracking also follows the last
    // glyph of a line.
    return i >= 0 ? pre[i] + letters[i]->GetWidth() + post[i] + fTracking : 0.0f;
}

float BitmapFont::RawLineWidth(const char* string) const {
    float width = 0.0f;
    // The cast keeps codes from 128 up as indexes 128 to 255; a signed char would make them
    // negative.
    for (; *string && *string != '\n'; ++string) width += GetCharAdvance((unsigned char)*string);
    return width;
}

float BitmapFont::GetStringWidth(const char* string, bool bMultiline) const {
    if (!string) return 0.0f;
    float widest = 0.0f;
    for (;;) {
        float line = RawLineWidth(string);
        if (!bMultiline) return line * fScale * fProportion;
        if (line > widest) widest = line;
        const char* next = std::strchr(string, '\n');
        if (!next) break;
        string = next;
        while (*string == '\n' || *string == '\r') ++string;
        // A line feed at the very end opens no further line to measure.
        if (!*string) break;
    }
    return widest * fScale * fProportion;
}

void BitmapFont::CopyToBuffer(char* buffer, const char* text) {
    if (!text) {
        buffer[0] = 0;
        return;
    }
    // Looks at no more than kBufferSize - 1 characters, leaving room for the zero. The move below
    // copes with overlapping text, which memcpy would not.
    size_t length = strnlen(text, kBufferSize - 1);
    std::memmove(buffer, text, length);
    buffer[length] = 0;
}

bool BitmapFont::ReadDescriptionFile(const char* fileName, BitmapRule rule, bool bMipmap) {
    if (!hge || !fileName) return false;
    DWORD size = 0;
    // An empty file still gives a non-null block with size 0; the reader then finds no line and
    // the header check rejects it.
    void* data = hge->Resource_Load(fileName, &size);
    if (!data) return false;  // the resource loader has reported it
    bool ok = ReadDescription(static_cast<const char*>(data), size, fileName, rule, bMipmap);
    hge->Resource_Free(data);
    return ok;
}

bool BitmapFont::ReadDescription(const char* data, size_t size, const char* fileName, BitmapRule rule,
                                 bool bMipmap) {
    if (!hge || !data) return false;
    const char* name = fileName ? fileName : "";
    LineReader reader(data, size);
    std::string line;
    bool cut = false;
    if (!reader.Next(line, cut) || line != kHeader) {
        hge->System_Log("Font %s has incorrect format.", name);
        return false;
    }
    bool haveBitmap = false;
    int lineNumber = 1;
    while (reader.Next(line, cut)) {
        ++lineNumber;
        if (cut) hge->System_Log("Font %s: line %d is longer than %d characters and was cut.", name, lineNumber,
                                 kMaxLineLength);
        if (StartsWith(line, "Bitmap")) {
            if (rule == UseGivenTexture || (rule == FirstBitmap && haveBitmap)) continue;
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            size_t start = line.find_first_not_of(" \t", eq + 1);
            if (start == std::string::npos) continue;
            // The name ends at the next blank, so it cannot contain one.
            size_t stop = line.find_first_of(" \t", start);
            std::string bitmap = line.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
            HTEXTURE tex = LoadImage(bitmap, name, bMipmap);
            if (!tex) {
                hge->System_Log("Font %s: can't load its image %s.", name, bitmap.c_str());
                // Reading stops here but the glyphs placed so far stay. False is kept for a wrong
                // header or a missing engine or data.
                return true;
            }
            // Sprites made earlier still use the previous image, so that one stays in
            // ownedTextures until the font goes.
            hTexture = tex;
            haveBitmap = true;
        } else if (StartsWith(line, "Char")) {
            size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            const char* p = line.c_str() + eq + 1;
            SkipBlanks(p);
            int code = -1;
            if (*p == '"') {
                // Testing p[1] first avoids reading past the end of the line. The character is
                // taken raw, so even a double quote can stand between the quotes.
                if (p[1] && p[2] == '"') {
                    code = (unsigned char)p[1];
                    p += 3;
                }
            } else if (HexDigit(*p) >= 0) {
                code = 0;
                for (; HexDigit(*p) >= 0; ++p) {
                    // Stops growing above 255 but still consumes the digits, so long input cannot
                    // overflow: 41 gives 65, while 1FF gives 511 and is refused below.
                    if (code <= 255) code = code * 16 + HexDigit(*p);
                }
            }
            int x, y, w, h, a, c;
            // The fields are read left to right and the first failure ends the chain, so AddGlyph
            // gets six filled values or is not called.
            if (code < 0 || code > 255 || !ReadField(p, x) || !ReadField(p, y) || !ReadField(p, w) ||
                !ReadField(p, h) || !ReadField(p, a) || !ReadField(p, c)) {
                hge->System_Log("Font %s: line %d is not a glyph and was skipped.", name, lineNumber);
                continue;
            }
            AddGlyph(code, x, y, w, h, a, c, name);
        }
    }
    return true;
}

HTEXTURE BitmapFont::LoadImage(const std::string& bitmapName, const char* fileName, bool bMipmap) {
    std::string path(fileName);
    size_t sep = path.rfind('\\');
    // With the description fonts/a.fnt and the image a.tga the path becomes fonts/a.tga; without a
    // folder the image name stands alone.
    if (sep == std::string::npos) sep = path.rfind('/');
    path = sep == std::string::npos ? bitmapName : path.substr(0, sep + 1) + bitmapName;
    HTEXTURE tex = hge->Texture_Load(path.c_str(), 0, bMipmap);
    if (tex) ownedTextures.push_back(tex);
    return tex;
}

void BitmapFont::AddGlyph(int code, int x, int y, int w, int h, int preShift, int postShift, const char* fileName) {
    if (hTexture) {
        int tw = hge->Texture_GetWidth(hTexture, true);
        int th = hge->Texture_GetHeight(hTexture, true);
        // A glyph outside the image is reported but still created.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > tw || y + h > th)
            hge->System_Log("Font %s: the glyph %02X lies outside its %dx%d image.", fileName, code, tw, th);
    }
    // A repeated code replaces the earlier sprite. fHeight below keeps the tallest height seen,
    // even that of a replaced glyph.
    delete letters[code];
    letters[code] = new hgeSprite(hTexture, float(x), float(y), float(w), float(h));
    letters[code]->SetColor(dwCol);
    letters[code]->SetZ(fZ);
    letters[code]->SetBlendMode(nBlend);
    pre[code] = float(preShift);
    post[code] = float(postShift);
    if (float(h) > fHeight) fHeight = float(h);
}

void BitmapFont::AlignBlock(float& x, float& y, float w, float h, int align, int lines) const {
    float blockHeight = fHeight * fSpacing * fScale * lines;
    switch (align & HGETEXT_HORZMASK) {
        // x becomes the anchor, the right edge or the middle of the box; line widths play no part
        // here.
        case HGETEXT_RIGHT: x += w; break;
        case HGETEXT_CENTER: x += std::trunc(w * 0.5f); break;
        default: break;
    }
    switch (align & HGETEXT_VERTMASK) {
        case HGETEXT_BOTTOM: y += h - blockHeight; break;
        // A block of 60 in a box of 101 leaves 20.5, cut to 20 so that the offset stays whole. A
        // block taller than the box moves y up.
        case HGETEXT_MIDDLE: y += std::trunc((h - blockHeight) * 0.5f); break;
        default: break;
    }
}
