/*
 * Lays out, measures and draws text with the glyph data of BitmapFont. Wrapping and formatting
 * work on one static buffer: the text is copied or printed into it, WrapBuffer breaks it into
 * lines with GetLineWidth as the measure, and Render draws the result. All fonts share that
 * buffer, so each such call overwrites what the last one left.
 */
#include "Framework/hgeFontEx.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "Framework/Engine/hgeSprite.h"

namespace {

// The measures treat a width of 0 or less as no limit.
const float kUnbounded = 100000000.0f;

}  // namespace

char hgeFontEx::buffer[hgeFontEx::kBufferSize];

hgeFontEx::hgeFontEx(const char* filename, bool bMipmap) { ReadDescriptionFile(filename, EveryBitmap, bMipmap); }

hgeFontEx::~hgeFontEx() {}

float hgeFontEx::GetLineWidth(const char* string) const {
    if (!string) return 0.0f;
    return LineWidthOfRaw(RawLineWidth(string), fScale);
}

int hgeFontEx::WrapBuffer(float width, float* widest) {
    return WrapText(buffer, width, [this](const char* line) { return GetLineWidth(line); }, widest);
}

void hgeFontEx::GetWrappedTextSize(const char* string, float width, float* outWidth, float* outHeight) {
    CopyToBuffer(buffer, string);
    float widest = 0.0f;
    int lines = WrapBuffer(width > 0.0f ? width : kUnbounded, &widest);
    if (outWidth) *outWidth = widest;
    // Three lines with fHeight 20, fScale 0.5 and fSpacing 1 give 30.
    if (outHeight) *outHeight = fSpacing * fHeight * fScale * lines;
}

int hgeFontEx::GetWrappedLineCount(const char* string, float width) {
    CopyToBuffer(buffer, string);
    return WrapBuffer(width > 0.0f ? width : kUnbounded, nullptr);
}

void hgeFontEx::Render(float x, float y, int align, const char* string) {
    if (!string) return;
    // Without the mask a vertical flag would make both comparisons in lineStart fail.
    align &= HGETEXT_HORZMASK;
    auto lineStart = [&](const char* line) {
        if (align == HGETEXT_RIGHT) return -GetLineWidth(line);
        // A width of 33 gives -16: cutting the half keeps the offset a whole number.
        if (align == HGETEXT_CENTER) return -std::trunc(GetLineWidth(line) * 0.5f);
        return 0.0f;
    };
    const float cosRot = std::cos(fRot), sinRot = std::sin(fRot);
    const float hscale = fScale * fProportion;
    const float oy = -fHeight * 0.5f;
    float ox = lineStart(string);
    for (const char* p = string; *p; ++p) {
        if (*p == '\n') {
            // The line step is taken on the screen, not along the turned block.
            y += std::fabs(std::trunc(fHeight * fScale * fSpacing));
            ox = lineStart(p + 1);
            continue;
        }
        // The cast keeps bytes above 127 from turning negative where char is signed. A character
        // with an index below 0 is skipped and takes no room.
        int i = GlyphIndex((unsigned char)*p);
        if (i < 0) continue;
        ox += pre[i] * hscale;
        // Turns the offset about the origin: at a quarter turn (cosine 0, sine 1) an ox of 30 and
        // an oy of -10 become 10 and 30.
        float vx = ox * cosRot - oy * sinRot;
        float vy = ox * sinRot + oy * cosRot;
        letters[i]->RenderEx(std::trunc(x + vx), std::trunc(y + vy), fRot, hscale, fScale);
        ox += (post[i] + letters[i]->GetWidth() + fTracking) * hscale;
    }
}

void hgeFontEx::RenderWrappedBuffer(float x, float y, float w, float h, int align) {
    // Wrapping comes first, since AlignBlock needs the line count and Render the broken lines.
    int lines = WrapBuffer(w, nullptr);
    AlignBlock(x, y, w, h, align, lines);
    Render(x, y, align, buffer);
}

void hgeFontEx::RenderBox(float x, float y, float w, float h, int align, const char* string) {
    CopyToBuffer(buffer, string);
    RenderWrappedBuffer(x, y, w, h, align);
}

void hgeFontEx::printf(float x, float y, int align, const char* format, ...) {
    // A null format gives an empty text.
    buffer[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    Render(x, y, align, buffer);
}

void hgeFontEx::printfb(float x, float y, float w, float h, int align, const char* format, ...) {
    // A null format gives an empty text.
    buffer[0] = 0;
    if (format) {
        va_list args;
        va_start(args, format);
        // Text longer than the buffer is cut, with the closing zero kept.
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
    }
    RenderWrappedBuffer(x, y, w, h, align);
}
