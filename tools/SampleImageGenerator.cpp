// Draws the sample game's images and writes them as PNG files under a data folder.
//   SampleImageGenerator [data-folder]      (default: data)
// Every image is drawn from code alone, so a run always writes the same bytes; run it again to
// regenerate all of them. Add an image by writing a drawing function and a line in kImages.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    uint8_t Alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
};

struct Point {
    int x, y;
};

// Even-odd test of the pixel centre (x + 0.5, y + 0.5), in integers (coordinates doubled).
bool InsidePolygon(const std::vector<Point>& poly, int x, int y) {
    const long px = 2L * x + 1, py = 2L * y + 1;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const long xi = 2L * poly[i].x, yi = 2L * poly[i].y;
        const long xj = 2L * poly[j].x, yj = 2L * poly[j].y;
        if ((yi > py) == (yj > py)) continue;
        // px < xi + (py - yi) * (xj - xi) / (yj - yi), without division.
        const long lhs = (px - xi) * (yj - yi);
        const long rhs = (py - yi) * (xj - xi);
        if ((yj - yi) > 0 ? lhs < rhs : lhs > rhs) inside = !inside;
    }
    return inside;
}

// The mouse cursor: a white arrow with a black outline, its tip at (0, 0), the sprite's hot spot.
Image DrawCursor() {
    Image img(32, 32);
    const std::vector<Point> arrow = {{0, 0}, {0, 23}, {6, 17}, {10, 27}, {14, 25}, {10, 16}, {18, 16}};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (InsidePolygon(arrow, x, y)) img.Set(x, y, 255, 255, 255, 255);
    // Pixels of the arrow that touch the outside become the outline.
    Image out = img;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (!img.Alpha(x, y)) continue;
            const bool edge = x == 0 || y == 0 || !img.Alpha(x - 1, y) || !img.Alpha(x + 1, y) ||
                              !img.Alpha(x, y - 1) || !img.Alpha(x, y + 1);
            if (edge) out.Set(x, y, 0, 0, 0, 255);
        }
    }
    return out;
}

// Disc coverage of a pixel, 4 x 4 samples per pixel, so edges come out smooth and exact.
int DiscCoverage(int x, int y, int cx, int cy, int r) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // Sample centres in eighths of a pixel, relative to the disc's centre (also in eighths).
            const long dx = 8L * x + 2 * sx + 1 - 8L * cx;
            const long dy = 8L * y + 2 * sy + 1 - 8L * cy;
            if (dx * dx + dy * dy <= 64L * r * r) ++hits;
        }
    return hits;
}

// The waiting spinner: 8 frames of 32 x 32 side by side, a ring of 8 dots whose bright dot steps
// one place clockwise per frame.
Image DrawSpinner() {
    const int frames = 8, size = 32;
    // Dot centres on a ring of radius 10 about (16, 16), clockwise from the top.
    const Point dots[8] = {{16, 6}, {23, 9}, {26, 16}, {23, 23}, {16, 26}, {9, 23}, {6, 16}, {9, 9}};
    Image img(frames * size, size);
    for (int f = 0; f < frames; ++f)
        for (int d = 0; d < 8; ++d) {
            // The lead dot is opaque white; the ones behind it fade towards a dim blue.
            const int age = (f - d + 8) % 8;
            const uint8_t r = static_cast<uint8_t>(255 - age * 28), g = static_cast<uint8_t>(255 - age * 20);
            const int alpha = 255 - age * 25;
            for (int y = dots[d].y - 4; y <= dots[d].y + 4; ++y)
                for (int x = dots[d].x - 4; x <= dots[d].x + 4; ++x) {
                    const int cover = DiscCoverage(x, y, dots[d].x, dots[d].y, 3);
                    if (cover) img.Set(f * size + x, y, r, g, 255, static_cast<uint8_t>(alpha * cover / 16));
                }
        }
    return img;
}

// A five-pointed golden star on a transparent 32 x 32 ground, its centre the sprite's hot spot.
Image DrawStar() {
    Image img(32, 32);
    const std::vector<Point> star = {{16, 1},  {20, 11}, {31, 12}, {23, 19}, {25, 30},
                                     {16, 24}, {7, 30},  {9, 19},  {1, 12},  {12, 11}};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (InsidePolygon(star, x, y)) img.Set(x, y, 255, static_cast<uint8_t>(200 + (y * 55) / 31), 40, 255);
    return img;
}

// Particle images, two white 32 x 32 cells side by side, each centred on (16, 16), so the
// particle's colour alone tints them: a soft round dot and a four-point star. Distances are in
// half pixels from the cell's centre, so everything stays in integers.
Image DrawParticles() {
    Image img(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const long ax = std::labs(2L * x + 1 - 32), ay = std::labs(2L * y + 1 - 32);
            const long d2 = ax * ax + ay * ay;
            // The dot: (1 - d^2 / r^2)^2 with a radius of 15 pixels.
            const long dot = d2 < 900 ? (900 - d2) : 0;
            img.Set(x, y, 255, 255, 255, static_cast<uint8_t>(255L * dot * dot / (900L * 900L)));
            // The star: two rays that thin out towards their tips, and a small glow at the centre.
            auto ray = [](long along, long across) {
                const long length = 30 - along, width = 6 * (30 - along) - 30 * across;
                return length > 0 && width > 0 ? std::min(255L * length * width / 2700L, 255L) : 0L;
            };
            const long glow = d2 < 64 ? (64 - d2) : 0;
            const long star = std::max(ray(ax, ay), ray(ay, ax)) + 255L * glow * glow / (64L * 64L);
            img.Set(32 + x, y, 255, 255, 255, static_cast<uint8_t>(std::min(star, 255L)));
        }
    return img;
}

// Coverage (0 to 16) of a pixel by a rectangle with corners rounded by radius r, 4 x 4 samples.
int RoundedRectCoverage(int x, int y, int w, int h, int r) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // In eighths of a pixel: the sample, and the nearest point of the inner rectangle.
            const long px = 8L * x + 2 * sx + 1, py = 8L * y + 2 * sy + 1;
            const long cx = px < 8L * r ? 8L * r : px > 8L * (w - r) ? 8L * (w - r) : px;
            const long cy = py < 8L * r ? 8L * r : py > 8L * (h - r) ? 8L * (h - r) : py;
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= 64L * r * r) ++hits;
        }
    return hits;
}

// The menu button: three 160 x 48 cells side by side (up, over, down), each a rounded plate with
// a lighter rim, its body partly transparent and its corners clear.
Image DrawButton() {
    const int w = 160, h = 48, radius = 14, rim = 3;
    struct Shade {
        uint8_t r, g, b;
    };
    // Body and rim colour per state; the down state is darker and its light comes from below.
    const Shade bodies[3] = {{46, 70, 120}, {70, 104, 168}, {30, 46, 86}};
    const Shade rims[3] = {{150, 180, 230}, {210, 228, 255}, {110, 130, 180}};
    Image img(3 * w, h);
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int outer = RoundedRectCoverage(x, y, w, h, radius);
                if (!outer) continue;
                // Inside the rim: the same shape, rim pixels smaller on every side.
                const int inner =
                    RoundedRectCoverage(x - rim, y - rim, w - 2 * rim, h - 2 * rim, radius - rim);
                const int gradient = cell == 2 ? y : h - 1 - y;
                const Shade& body = bodies[cell];
                const Shade& edge = rims[cell];
                const int lift = gradient * 40 / (h - 1);
                const auto mix = [&](uint8_t a, uint8_t b) {
                    const int v = (a * inner + b * (16 - inner)) / 16;
                    return static_cast<uint8_t>(v + lift > 255 ? 255 : v + lift);
                };
                // The body lets some of the screen through; the rim is opaque.
                const int alpha = (200 * inner + 255 * (16 - inner)) / 16 * outer / 16;
                img.Set(cell * w + x, y, mix(body.r, edge.r), mix(body.g, edge.g), mix(body.b, edge.b),
                        static_cast<uint8_t>(alpha));
            }
    return img;
}

// The tutorial hint window: a 360 x 300 parchment plate with rounded corners, a brown rim and a
// thin inner line, nearly opaque so the text on it reads well.
Image DrawTutorialWindow() {
    const int w = 360, h = 300, radius = 18, rim = 4, line = 10;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int outer = RoundedRectCoverage(x, y, w, h, radius);
            if (!outer) continue;
            const int inner = RoundedRectCoverage(x - rim, y - rim, w - 2 * rim, h - 2 * rim, radius - rim);
            // The inner line: inside the band between two insets one pixel apart.
            const int lineOut = RoundedRectCoverage(x - line, y - line, w - 2 * line, h - 2 * line, radius - line / 2);
            const int lineIn = RoundedRectCoverage(x - line - 1, y - line - 1, w - 2 * line - 2, h - 2 * line - 2,
                                                   radius - line / 2 - 1);
            const int band = lineOut - lineIn;
            // Parchment darkens a little towards the bottom.
            const int shade = y * 24 / (h - 1);
            const auto mix = [&](int body, int edge, int ink) {
                const int v = (body * inner + edge * (16 - inner)) / 16 - shade * inner / 16;
                return static_cast<uint8_t>((v * (16 - band) + ink * band) / 16);
            };
            img.Set(x, y, mix(238, 118, 150), mix(224, 82, 110), mix(190, 48, 70),
                    static_cast<uint8_t>((240 * inner + 255 * (16 - inner)) / 16 * outer / 16));
        }
    return img;
}

// The tutorial's OK button: three 67 x 58 cells stacked downwards (normal, hover, pressed), each a
// rounded green plate with a lighter rim; the caption is drawn over it by the button.
Image DrawButtonYes() {
    const int w = 67, h = 58, radius = 12, rim = 3;
    const uint8_t bodies[3][3] = {{44, 120, 60}, {64, 156, 84}, {30, 88, 44}};
    const uint8_t rims[3][3] = {{150, 220, 160}, {200, 250, 205}, {110, 170, 120}};
    Image img(w, 3 * h);
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int outer = RoundedRectCoverage(x, y, w, h, radius);
                if (!outer) continue;
                const int inner = RoundedRectCoverage(x - rim, y - rim, w - 2 * rim, h - 2 * rim, radius - rim);
                // The pressed cell takes its light from below.
                const int lift = (cell == 2 ? y : h - 1 - y) * 36 / (h - 1);
                uint8_t rgb[3];
                for (int c = 0; c < 3; ++c) {
                    const int v = (bodies[cell][c] * inner + rims[cell][c] * (16 - inner)) / 16 + lift;
                    rgb[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
                }
                img.Set(x, cell * h + y, rgb[0], rgb[1], rgb[2], static_cast<uint8_t>(255 * outer / 16));
            }
    return img;
}

// The tutorial arrow, 64 x 32: the shaft in the left 36 pixels (stretched from its left end) and
// the head in the right 28 pixels, its tip at the right edge, both centred on row 16 and outlined.
Image DrawTutorialArrow() {
    Image img(64, 32);
    const std::vector<Point> shaft = {{0, 11}, {36, 11}, {36, 21}, {0, 21}};
    const std::vector<Point> head = {{36, 1}, {64, 16}, {36, 31}};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (InsidePolygon(x < 36 ? shaft : head, x, y)) img.Set(x, y, 255, 200, 40, 255);
    // Pixels that touch the outside become a dark outline; the shaft stays open where it
    // meets the head and at its left end, where it is stretched.
    Image out = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (!img.Alpha(x, y)) continue;
            const bool edge = y == 0 || !img.Alpha(x, y - 1) || !img.Alpha(x, y + 1) ||
                              (x >= 36 && (!img.Alpha(x - 1, y) || !img.Alpha(x + 1, y) || x == 63));
            if (edge) out.Set(x, y, 120, 70, 10, 255);
        }
    return out;
}

struct ImageFile {
    const char* path;  // below the data folder
    Image (*draw)();
};

const ImageFile kImages[] = {
    {"Images/cursor.png", DrawCursor},
    {"Images/spinner.png", DrawSpinner},
    {"Images/star.png", DrawStar},
    {"Images/button.png", DrawButton},
    {"Images/particles.png", DrawParticles},
    {"Images/tutorialwindow.png", DrawTutorialWindow},
    {"Images/buttonyes.png", DrawButtonYes},
    {"Images/tutorialarrow.png", DrawTutorialArrow},
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : "data";
    int failures = 0;
    for (const ImageFile& file : kImages) {
        const std::filesystem::path path = root / file.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const Image img = file.draw();
        if (!stbi_write_png(path.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
            std::fprintf(stderr, "SampleImageGenerator: cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%s\n", path.string().c_str());
    }
    return failures ? 1 : 0;
}
