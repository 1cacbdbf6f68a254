// What the engine font (hgeFont) and the game's font (hgeFontEx) share: the glyph table read from
// a "[HGEFONT]" description, the drawing properties, and the word wrap both use to fit text into
// a box. The two classes differ in how they load images and how they lay out a line.
//
// The description: lines cut at carriage returns and line feeds (a run is one break), at most
// 255 characters each; the first line is exactly "[HGEFONT]"; "Bitmap = file" names the glyph
// image relative to the description's folder; "Char = c, x, y, w, h, pre, post" places one glyph,
// c being one character in double quotes or hexadecimal digits.
#pragma once

#include <string>
#include <vector>

#include "Framework/Engine/hge.h"

class hgeSprite;

#define HGETEXT_LEFT 0
#define HGETEXT_RIGHT 1
#define HGETEXT_CENTER 2
#define HGETEXT_HORZMASK 0x03
#define HGETEXT_TOP 0
#define HGETEXT_BOTTOM 4
#define HGETEXT_MIDDLE 8
#define HGETEXT_VERTMASK 0x0C

class BitmapFont {
public:
    // Formatting and measuring work on a copy of at most this many characters.
    static const int kBufferSize = 1024;
    static const int kMaxLineLength = 255;

    void SetColor(DWORD col);
    void SetZ(float z);
    void SetBlendMode(int blend);
    void SetScale(float scale) { fScale = scale; }
    void SetProportion(float prop) { fProportion = prop; }
    void SetRotation(float rot) { fRot = rot; }
    void SetTracking(float tracking) { fTracking = tracking; }
    void SetSpacing(float spacing) { fSpacing = spacing; }

    DWORD GetColor() const { return dwCol; }
    float GetZ() const { return fZ; }
    int GetBlendMode() const { return nBlend; }
    float GetScale() const { return fScale; }
    float GetProportion() const { return fProportion; }
    float GetRotation() const { return fRot; }
    float GetTracking() const { return fTracking; }
    float GetSpacing() const { return fSpacing; }
    float GetHeight() const { return fHeight; }
    HTEXTURE GetTexture() const { return hTexture; }

    hgeSprite* GetSprite(unsigned char chr) const { return letters[chr]; }
    float GetPreWidth(unsigned char chr) const { return pre[chr]; }
    float GetPostWidth(unsigned char chr) const { return post[chr]; }

    // The widest line (or only the first without bMultiline), times scale and proportion.
    float GetStringWidth(const char* string, bool bMultiline = true) const;
    // Unscaled pre + width + post + tracking of the glyph drawn for the character; 0 for none.
    // A line's unscaled width is the running sum of these, in order.
    float GetCharAdvance(unsigned char chr) const;

protected:
    enum BitmapRule {
        UseGivenTexture,  // "Bitmap" lines are ignored
        FirstBitmap,      // the first line whose name reads loads the image, later ones are ignored
        EveryBitmap,      // every line loads the image again; glyphs after it use the new one
    };

    BitmapFont();
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Reads a description; fileName is used for messages and to find the images. False for a
    // wrong header (logged).
    bool ReadDescription(const char* data, size_t size, const char* fileName, BitmapRule rule, bool bMipmap);
    // Reads the description file through the engine's resource loader.
    bool ReadDescriptionFile(const char* fileName, BitmapRule rule, bool bMipmap);

    // The glyph index for a character: itself, else "?", else -1 (skipped).
    int GlyphIndex(unsigned char chr) const;
    // Sum of pre + width + post + tracking up to the first line feed, unscaled.
    float RawLineWidth(const char* string) const;

    // Word wrap in place on text in a writable buffer: blanks become line feeds where a line
    // would grow wider than width. measure gives the width of a zero-terminated line. Returns
    // the number of lines; widest gets the largest width measured.
    template <class Measure>
    static int WrapText(char* text, float width, Measure measure, float* widest);

    // Copies text into buffer, cut to kBufferSize - 1 characters (text may lie inside buffer).
    static void CopyToBuffer(char* buffer, const char* text);

    // Moves the origin of a block of lines wrapped into the box w x h to where align puts it.
    void AlignBlock(float& x, float& y, float w, float h, int align, int lines) const;

    HGE* hge;
    HTEXTURE hTexture;
    hgeSprite* letters[256];
    float pre[256];
    float post[256];
    float fHeight;
    float fScale;
    float fProportion;
    float fRot;
    float fTracking;
    float fSpacing;
    DWORD dwCol;
    float fZ;
    int nBlend;

    // Every image this font loaded, freed with it.
    std::vector<HTEXTURE> ownedTextures;

private:
    void AddGlyph(int code, int x, int y, int w, int h, int preShift, int postShift, const char* fileName);
    HTEXTURE LoadImage(const std::string& bitmapName, const char* fileName, bool bMipmap);
};

template <class Measure>
int BitmapFont::WrapText(char* text, float width, Measure measure, float* widest) {
    char* lineStart = text;
    char* scan = text;
    char* previousBlank = nullptr;
    int breaks = 0;
    float largest = 0.0f;
    for (;;) {
        char* end = scan;
        while (*end && *end != ' ' && *end != '\n') ++end;
        char saved = *end;
        *end = 0;
        float lineWidth = measure(lineStart);
        *end = saved;
        if (lineWidth > largest) largest = lineWidth;

        if (lineWidth > width) {
            if (scan != lineStart) {
                *previousBlank = '\n';
                lineStart = previousBlank + 1;
                ++breaks;
            } else if (*end) {
                // A lone word wider than the box: break after it (counted again below).
                *end = '\n';
                lineStart = end + 1;
                ++breaks;
            }
        }
        if (*end == '\n') {
            ++breaks;
            lineStart = scan = end + 1;
            continue;
        }
        if (!*end) break;
        previousBlank = end;
        scan = end + 1;
    }
    if (widest) *widest = largest;
    return breaks + 1;
}
