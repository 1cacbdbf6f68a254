// The game's bitmap font: the engine font's data and description format, with the game's own
// layout. A text is drawn as one block that turns about its origin, glyphs centred on the
// baseline position and snapped to whole pixels; it measures lines, wraps words into boxes and
// counts wrapped lines the way the task list and text entities lay text out.
#pragma once

#include "Framework/Engine/BitmapFont.h"

class hgeFontEx : public BitmapFont {
public:
    // Every "Bitmap" line loads the image again (glyphs after it use the new one); all of them
    // are freed with the font. A missing file gives a font without glyphs.
    explicit hgeFontEx(const char* filename, bool bMipmap = false);
    ~hgeFontEx();

    // Width of the text up to the first line feed, scaled; never below 0.
    float GetLineWidth(const char* string) const;
    // What GetLineWidth gives at that scale for a line whose unscaled width is raw.
    float LineWidthOfRaw(float raw, float scale) const { return raw <= 0.0f ? 0.0f : raw * scale * fProportion; }
    // Widest line measured while wrapping to width (0 or less: unbounded) and the block height.
    void GetWrappedTextSize(const char* string, float width, float* outWidth, float* outHeight);
    int GetWrappedLineCount(const char* string, float width);

    void Render(float x, float y, int align, const char* string);
    // Word-wrapped into the box w x h (width used as given: 0 puts every word on its own line).
    void RenderBox(float x, float y, float w, float h, int align, const char* string);
    // Formatting forms: the format must be the program's own, never a text from data.
    void printf(float x, float y, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 5, 6)))
#endif
        ;
    void printfb(float x, float y, float w, float h, int align, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 7, 8)))
#endif
        ;

private:
    int WrapBuffer(float width, float* widest);
    void RenderWrappedBuffer(float x, float y, float w, float h, int align);

    static char buffer[kBufferSize];
};
