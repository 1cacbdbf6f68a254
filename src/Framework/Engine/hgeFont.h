// The engine's bitmap font, with a constructor that can take its description from memory and a
// ready texture. The resource manager's "SystemFont" and the resource script's fonts are these.
#pragma once

#include "Framework/Engine/BitmapFont.h"

class hgeFont : public BitmapFont {
public:
    // With size != 0 the description is those bytes of desc; with 0 it is read from filename.
    // A texture other than 0 becomes the font's own, and then "Bitmap" lines are ignored;
    // otherwise the first "Bitmap" line whose image loads gives the texture.
    hgeFont(DWORD size, const char* desc, const char* filename, HTEXTURE tex, bool bMipmap = false);
    explicit hgeFont(const char* filename, bool bMipmap = false);
    ~hgeFont();

    // Glyph tops on y; a line feed starts a new line below.
    void Render(float x, float y, int align, const char* string);
    // Word-wrapped into the box w x h, aligned inside it.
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
    void Load(DWORD size, const char* desc, const char* filename, HTEXTURE tex, bool bMipmap);
    void RenderWrappedBuffer(float x, float y, float w, float h, int align);

    static char buffer[kBufferSize];
};
