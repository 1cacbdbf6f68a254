/*
 * Draws text glyph by glyph as sprites, moving a pen along each line. The boxed and formatted
 * forms first put their text into one shared static buffer, because wrapping edits the text in
 * place, and then go through Render. Loading takes the font description either from memory or from
 * a file.
 */
#include "Framework/Engine/hgeFont.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Framework/Engine/hgeSprite.h"

// Shared by all fonts: the text in it lasts only until the next boxed or formatted call.
char hgeFont::buffer[hgeFont::kBufferSize];

hgeFont::hgeFont(DWORD size, const char* desc, const char* filename, HTEXTURE tex, bool bMipmap) {
    Load(size, desc, filename, tex, bMipmap);
}

hgeFont::hgeFont(const char* filename, bool bMipmap) { Load(0, nullptr, filename, 0, bMipmap); }

hgeFont::~hgeFont() {}

void hgeFont::Load(DWORD size, const char* desc, const char* filename, HTEXTURE tex, bool bMipmap) {
    hTexture = tex;
    BitmapRule rule = tex ? UseGivenTexture : FirstBitmap;
    if (size)
        ReadDescription(desc, size, filename, rule, bMipmap);
    else
        ReadDescriptionFile(filename, rule, bMipmap);
}

void hgeFont::Render(float x, float y, int align, const char* string) {
    if (!string) return;
    // Only the horizontal bits matter here; a box has its vertical alignment settled before Render
    // is called.
    align &= HGETEXT_HORZMASK;
    auto lineStart = [&](const char* line) {
        if (align == HGETEXT_RIGHT) return x - GetStringWidth(line, false);
        if (align == HGETEXT_CENTER) return x - std::trunc(GetStringWidth(line, false) * 0.5f);
        return x;
    };
    float fx = lineStart(string);
    for (const char* p = string; *p; ++p) {
        if (*p == '\n') {
            y += std::trunc(fHeight * fScale * fSpacing);
            fx = lineStart(p + 1);
            continue;
        }
        // The cast keeps bytes above 127 from becoming negative where char is signed.
        int i = GlyphIndex((unsigned char)*p);
        if (i < 0) continue;
        fx += pre[i] * fScale * fProportion;
        letters[i]->RenderEx(fx, y, fRot, fScale * fProportion, fScale);
        fx += (letters[i]->GetWidth() + post[i] + fTracking) * fScale * fProportion;
    }
}

void hgeFont::RenderWrappedBuffer(float x, float y, float w, float h, int align) {
    // Wrapping comes first, since the block can only be aligned once its number of lines is known.
    int lines = WrapText(buffer, w, [this](const char* line) { return GetStringWidth(line, false); }, nullptr);
    AlignBlock(x, y, w, h, align, lines);
    Render(x, y, align, buffer);
}

void hgeFont::RenderBox(float x, float y, float w, float h, int align, const char* string) {
    CopyToBuffer(buffer, string);
    RenderWrappedBuffer(x, y, w, h, align);
}

void hgeFont::printf(float x, float y, int align, const char* format, ...) {
    // A null format gives an empty text.
    buffer[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        // Longer output is cut to the buffer and still ends in a zero.
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    Render(x, y, align, buffer);
}

void hgeFont::printfb(float x, float y, float w, float h, int align, const char* format, ...) {
    // A null format gives an empty text.
    buffer[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    RenderWrappedBuffer(x, y, w, h, align);
}
