// Placing the logical screen in a window of another size: scaled as large as fits, keeping its
// shape, centred, with black bars on the remaining sides.
#pragma once

namespace Video {

struct Letterbox {
    int x = 0, y = 0;  // offset of the picture in the window (from its top-left corner)
    int width = 0, height = 0;

    static Letterbox Fit(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
        Letterbox box;
        if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return box;
        // Compare the aspect ratios in integers so an exact fit stays exact.
        long long wide = (long long)windowWidth * logicalHeight;
        long long tall = (long long)windowHeight * logicalWidth;
        if (wide > tall) {  // bars left and right
            box.height = windowHeight;
            box.width = int(tall / logicalHeight);
        } else {  // bars above and below (or none)
            box.width = windowWidth;
            box.height = int(wide / logicalWidth);
        }
        box.x = (windowWidth - box.width) / 2;
        box.y = (windowHeight - box.height) / 2;
        return box;
    }

    // A window position in logical pixels, held inside the logical screen.
    void ToLogical(float wx, float wy, int logicalWidth, int logicalHeight, float* lx, float* ly) const {
        float px = width > 0 ? (wx - x) * logicalWidth / width : 0.0f;
        float py = height > 0 ? (wy - y) * logicalHeight / height : 0.0f;
        *lx = Clamp(px, float(logicalWidth - 1));
        *ly = Clamp(py, float(logicalHeight - 1));
    }

    void ToWindow(float lx, float ly, int logicalWidth, int logicalHeight, float* wx, float* wy) const {
        *wx = logicalWidth > 0 ? x + lx * width / logicalWidth : 0.0f;
        *wy = logicalHeight > 0 ? y + ly * height / logicalHeight : 0.0f;
    }

private:
    static float Clamp(float v, float hi) {
        if (!(v > 0.0f)) return 0.0f;
        return v > hi ? hi : v;
    }
};

}  // namespace Video
