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

// The first level's pictures. Shapes are tested at 4 x 4 samples per pixel and painted over each
// other like layers of paint; every test uses only +, -, * and / on doubles, so the bytes repeat.
struct Rgba {
    int r, g, b, a;
};

// Paints colour over the pixel with the given coverage (0 to 16), as paint over what is there.
void Blend(Image& img, int x, int y, Rgba c, int cover) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height || cover <= 0) return;
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    const int sa = c.a * cover / 16;
    const int da = p[3];
    const int oa = sa + da * (255 - sa) / 255;
    if (oa == 0) return;
    const int src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((src[i] * sa + p[i] * da * (255 - sa) / 255) / oa);
    p[3] = static_cast<uint8_t>(oa);
}

// Coverage (0 to 16) of the pixel by a shape given as a test of a point.
template <class Inside>
int Coverage(int x, int y, const Inside& inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(x + (2 * sx + 1) / 8.0, y + (2 * sy + 1) / 8.0)) ++hits;
    return hits;
}

// Paints the shape inside the box [x0, x1) x [y0, y1) with a colour that may vary per pixel.
template <class Inside, class Colour>
void Fill(Image& img, int x0, int y0, int x1, int y1, const Inside& inside, const Colour& colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) {
            const int cover = Coverage(x, y, inside);
            if (cover) Blend(img, x, y, colour(x, y), cover);
        }
}

template <class Inside>
void Fill(Image& img, int x0, int y0, int x1, int y1, const Inside& inside, Rgba colour) {
    Fill(img, x0, y0, x1, y1, inside, [colour](int, int) { return colour; });
}

// Clears the shape back to transparent: holes that the picker sees through.
template <class Inside>
void Cut(Image& img, int x0, int y0, int x1, int y1, const Inside& inside) {
    for (int y = std::max(y0, 0); y < std::min(y1, img.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, img.width); ++x) {
            const int cover = Coverage(x, y, inside);
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            p[3] = static_cast<uint8_t>(p[3] * (16 - cover) / 16);
        }
}

auto Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

auto Ring(double cx, double cy, double outer, double inner) {
    return [=](double x, double y) {
        const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= outer * outer && d2 >= inner * inner;
    };
}

auto Box(double x0, double y0, double x1, double y1) {
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

struct PointD {
    double x, y;
};

// Even-odd test of a point against a polygon.
auto Polygon(std::vector<PointD> poly) {
    return [poly](double x, double y) {
        bool inside = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            if ((poly[i].y > y) == (poly[j].y > y)) continue;
            const double cross = poly[i].x + (y - poly[i].y) * (poly[j].x - poly[i].x) / (poly[j].y - poly[i].y);
            if (x < cross) inside = !inside;
        }
        return inside;
    };
}

// A colour between a and b, t of steps along.
Rgba Mix(Rgba a, Rgba b, int t, int steps) {
    return Rgba{a.r + (b.r - a.r) * t / steps, a.g + (b.g - a.g) * t / steps, a.b + (b.b - a.b) * t / steps,
                a.a + (b.a - a.a) * t / steps};
}

// A vertical shade from top to bottom of [y0, y1).
auto Shade(Rgba top, Rgba bottom, int y0, int y1) {
    return [=](int, int y) { return Mix(top, bottom, std::min(std::max(y - y0, 0), y1 - y0 - 1), y1 - y0 - 1); };
}

// The level's scene, 896 x 768, drawn right of the 128 pixel panel: a study with striped
// wallpaper, a window on a dusk sky, a shelf, a table and a rug on a plank floor.
Image DrawLevelBackground() {
    const int w = 896, h = 768, floorY = 520;
    Image img(w, h);
    // Wallpaper: warm ochre, darkening downwards, with soft vertical stripes.
    Fill(img, 0, 0, w, floorY, Box(0, 0, w, floorY), [&](int x, int y) {
        const Rgba base = Mix(Rgba{214, 178, 118, 255}, Rgba{150, 108, 66, 255}, y, floorY);
        const int stripe = (x % 48) < 8 ? 14 : 0;
        return Rgba{base.r - stripe, base.g - stripe, base.b - stripe / 2, 255};
    });
    // Skirting board and floor planks, lighter towards the viewer.
    Fill(img, 0, floorY - 14, w, floorY, Box(0, floorY - 14, w, floorY), Rgba{92, 58, 34, 255});
    Fill(img, 0, floorY, w, h, Box(0, floorY, w, h), [&](int x, int y) {
        const Rgba base = Mix(Rgba{110, 70, 40, 255}, Rgba{168, 116, 70, 255}, y - floorY, h - floorY);
        const int seam = ((y - floorY) % 40 < 2) || ((x + ((y - floorY) / 40) * 130) % 260 < 2) ? 30 : 0;
        return Rgba{base.r - seam, base.g - seam, base.b - seam, 255};
    });
    // The window: frame, dusk sky, a low moon and the cross bars.
    Fill(img, 540, 70, 800, 330, Box(540, 70, 800, 330), Rgba{120, 80, 46, 255});
    Fill(img, 556, 86, 784, 314, Box(556, 86, 784, 314),
         Shade(Rgba{40, 60, 130, 255}, Rgba{236, 150, 96, 255}, 86, 314));
    Fill(img, 600, 200, 660, 260, Ellipse(630, 230, 24, 24), Rgba{250, 236, 190, 235});
    Fill(img, 664, 86, 676, 314, Box(664, 86, 676, 314), Rgba{120, 80, 46, 255});
    Fill(img, 556, 194, 784, 206, Box(556, 194, 784, 206), Rgba{120, 80, 46, 255});
    Fill(img, 530, 326, 810, 342, Box(530, 326, 810, 342), Rgba{96, 62, 36, 255});
    // A shelf with its brackets.
    Fill(img, 70, 230, 400, 246, Box(70, 230, 400, 246), Rgba{106, 66, 38, 255});
    Fill(img, 90, 246, 104, 276, Polygon({{90, 246}, {104, 246}, {104, 276}}), Rgba{86, 54, 30, 255});
    Fill(img, 366, 246, 380, 276, Polygon({{366, 246}, {380, 246}, {366, 276}}), Rgba{86, 54, 30, 255});
    // A picture frame with a green hill.
    Fill(img, 150, 80, 330, 200, Box(150, 80, 330, 200), Rgba{150, 110, 40, 255});
    Fill(img, 162, 92, 318, 188, Box(162, 92, 318, 188), Shade(Rgba{150, 190, 230, 255}, Rgba{210, 220, 230, 255}, 92, 188));
    Fill(img, 162, 130, 318, 188, Ellipse(250, 200, 110, 60), Rgba{70, 130, 60, 255});
    // The rug, then the table standing on it.
    Fill(img, 120, 600, 760, 740, Ellipse(440, 670, 310, 62), Rgba{140, 40, 44, 255});
    Fill(img, 150, 610, 730, 730, Ellipse(440, 670, 270, 48), Rgba{176, 120, 56, 255});
    Fill(img, 190, 620, 690, 720, Ellipse(440, 670, 230, 36), Rgba{150, 50, 50, 255});
    Fill(img, 250, 430, 630, 452, Box(250, 430, 630, 452), Rgba{120, 76, 42, 255});
    Fill(img, 262, 452, 618, 470, Box(262, 452, 618, 470), Rgba{96, 60, 34, 255});
    for (int leg : {272, 590})
        Fill(img, leg, 470, leg + 18, 660, Box(leg, 470, leg + 18, 660), Rgba{90, 56, 30, 255});
    // A soft shadow under the table.
    Fill(img, 240, 640, 640, 690, Ellipse(440, 662, 190, 18), Rgba{40, 20, 10, 90});
    return img;
}

const int kCell = 64;

// Draws into the cell (col, row) of a sheet with the origin at the cell's corner.
struct Cell {
    Image& img;
    int ox, oy;
    template <class Inside, class Colour>
    void Fill(double x0, double y0, double x1, double y1, const Inside& inside, const Colour& colour) const {
        const int dx = ox, dy = oy;
        ::Fill(img, ox + static_cast<int>(x0), oy + static_cast<int>(y0), ox + static_cast<int>(x1) + 1,
               oy + static_cast<int>(y1) + 1, [&](double x, double y) { return inside(x - dx, y - dy); },
               [&](int x, int y) { return colour(x - dx, y - dy); });
    }
    template <class Inside>
    void Fill(double x0, double y0, double x1, double y1, const Inside& inside, Rgba colour) const {
        Fill(x0, y0, x1, y1, inside, [colour](int, int) { return colour; });
    }
    template <class Inside>
    void Cut(double x0, double y0, double x1, double y1, const Inside& inside) const {
        const int dx = ox, dy = oy;
        ::Cut(img, ox + static_cast<int>(x0), oy + static_cast<int>(y0), ox + static_cast<int>(x1) + 1,
              oy + static_cast<int>(y1) + 1, [&](double x, double y) { return inside(x - dx, y - dy); });
    }
};

const Rgba kGold{222, 176, 52, 255}, kDarkGold{150, 108, 24, 255};

// The key: a round bow with a hole, a shaft and two teeth. The silhouette is the same outline.
void DrawKeyShape(const Cell& c, Rgba body, Rgba edge) {
    c.Fill(4, 18, 30, 46, Ellipse(17, 32, 13, 13), edge);
    c.Fill(6, 20, 28, 44, Ellipse(17, 32, 11, 11), body);
    c.Fill(28, 29, 60, 35, Box(28, 29, 60, 35), body);
    c.Fill(46, 35, 52, 44, Box(46, 35, 52, 44), body);
    c.Fill(54, 35, 60, 41, Box(54, 35, 60, 41), body);
    c.Cut(10, 25, 24, 39, Ellipse(17, 32, 6, 6));
}

void DrawKey(const Cell& c) { DrawKeyShape(c, kGold, kDarkGold); }
void DrawKeySilhouette(const Cell& c) { DrawKeyShape(c, Rgba{40, 40, 48, 255}, Rgba{20, 20, 24, 255}); }

void DrawCoin(const Cell& c) {
    c.Fill(10, 10, 54, 54, Ellipse(32, 32, 22, 22), kDarkGold);
    c.Fill(12, 12, 52, 52, Ellipse(32, 32, 19, 19), kGold);
    c.Fill(16, 16, 48, 48, Ring(32, 32, 15, 13), kDarkGold);
    c.Fill(28, 22, 36, 42, Box(29, 22, 35, 42), Rgba{246, 214, 110, 255});
}

void DrawCup(const Cell& c) {
    c.Fill(4, 50, 60, 60, Ellipse(32, 55, 27, 5), Rgba{210, 210, 220, 255});
    c.Fill(40, 20, 60, 44, Ring(44, 32, 11, 6), Rgba{230, 232, 240, 255});
    c.Fill(10, 14, 46, 54, Polygon({{10, 14}, {46, 14}, {40, 52}, {16, 52}}), Rgba{236, 238, 246, 255});
    c.Fill(12, 24, 44, 32, Polygon({{12, 24}, {44, 24}, {43, 30}, {13, 30}}), Rgba{60, 110, 190, 255});
    c.Fill(10, 10, 46, 18, Ellipse(28, 14, 18, 4), Rgba{120, 70, 40, 255});
}

void DrawBook(const Cell& c) {
    c.Fill(8, 12, 58, 54, Polygon({{8, 18}, {50, 12}, {58, 48}, {16, 54}}), Rgba{240, 232, 208, 255});
    c.Fill(6, 10, 56, 52, Polygon({{6, 16}, {48, 10}, {54, 44}, {12, 50}}), Rgba{150, 34, 38, 255});
    c.Fill(6, 16, 14, 52, Polygon({{6, 16}, {10, 15}, {16, 49}, {12, 50}}), Rgba{100, 20, 24, 255});
    c.Fill(20, 22, 46, 36, Polygon({{20, 24}, {42, 21}, {44, 31}, {22, 34}}), kGold);
}

void DrawCandle(const Cell& c) {
    c.Fill(10, 52, 54, 62, Ellipse(32, 57, 21, 5), Rgba{170, 130, 60, 255});
    c.Fill(22, 22, 42, 56, Box(23, 22, 41, 56), Rgba{246, 238, 214, 255});
    c.Fill(30, 14, 34, 24, Box(31, 16, 33, 23), Rgba{40, 30, 20, 255});
    c.Fill(26, 2, 38, 20, Ellipse(32, 11, 5, 9), Rgba{255, 170, 40, 230});
    c.Fill(28, 6, 36, 18, Ellipse(32, 13, 3, 5), Rgba{255, 240, 160, 255});
}

void DrawApple(const Cell& c) {
    c.Fill(6, 14, 40, 58, Ellipse(24, 37, 17, 20), Rgba{196, 30, 36, 255});
    c.Fill(24, 14, 58, 58, Ellipse(40, 37, 17, 20), Rgba{210, 40, 40, 255});
    c.Fill(20, 22, 32, 36, Ellipse(25, 29, 4, 6), Rgba{250, 150, 150, 200});
    c.Fill(30, 4, 36, 20, Box(31, 5, 35, 19), Rgba{100, 64, 30, 255});
    c.Fill(34, 4, 54, 16, Ellipse(43, 10, 9, 4), Rgba{70, 150, 50, 255});
}

void DrawBell(const Cell& c) {
    c.Fill(26, 52, 38, 62, Ellipse(32, 56, 5, 5), kDarkGold);
    c.Fill(6, 8, 58, 56, Polygon({{24, 10}, {40, 10}, {46, 24}, {50, 44}, {58, 54}, {6, 54}, {14, 44}, {18, 24}}), kGold);
    c.Fill(6, 48, 58, 56, Box(6, 50, 58, 55), kDarkGold);
    c.Fill(26, 2, 38, 14, Ring(32, 8, 5, 2.5), kDarkGold);
    c.Fill(20, 18, 28, 44, Polygon({{22, 18}, {26, 18}, {22, 44}, {18, 44}}), Rgba{250, 220, 130, 200});
}

void DrawFeather(const Cell& c) {
    c.Fill(4, 4, 60, 60, Polygon({{56, 4}, {60, 8}, {26, 46}, {14, 50}, {18, 38}}), Rgba{176, 196, 236, 255});
    c.Fill(4, 4, 60, 60, Polygon({{58, 5}, {59, 7}, {8, 60}, {5, 59}}), Rgba{150, 150, 160, 255});
    c.Fill(20, 20, 50, 40, Polygon({{44, 20}, {48, 22}, {26, 36}, {24, 34}}), Rgba{190, 196, 220, 255});
}

void DrawRing(const Cell& c) {
    c.Fill(8, 14, 56, 62, Ring(32, 38, 22, 15), kGold);
    c.Fill(8, 14, 56, 62, Ring(32, 38, 22, 20), kDarkGold);
    c.Fill(22, 4, 42, 24, Polygon({{32, 4}, {42, 14}, {32, 24}, {22, 14}}), Rgba{60, 120, 230, 255});
    c.Fill(26, 8, 34, 16, Polygon({{32, 8}, {34, 12}, {30, 14}, {28, 12}}), Rgba{200, 230, 255, 255});
}

void DrawBottle(const Cell& c) {
    c.Fill(16, 24, 48, 62, Polygon({{18, 28}, {46, 28}, {48, 34}, {48, 60}, {16, 60}, {16, 34}}), Rgba{40, 140, 80, 200});
    c.Fill(26, 8, 38, 30, Box(26, 10, 38, 30), Rgba{40, 140, 80, 210});
    c.Fill(25, 2, 39, 12, Box(26, 2, 38, 11), Rgba{170, 120, 70, 255});
    c.Fill(20, 36, 44, 52, Box(20, 38, 44, 52), Rgba{238, 226, 190, 255});
    c.Fill(20, 30, 26, 58, Box(20, 32, 24, 56), Rgba{200, 255, 220, 110});
}

void DrawClock(const Cell& c) {
    c.Fill(4, 4, 60, 60, Ellipse(32, 32, 27, 27), Rgba{110, 70, 40, 255});
    c.Fill(8, 8, 56, 56, Ellipse(32, 32, 23, 23), Rgba{246, 240, 222, 255});
    for (const PointD& tick : {PointD{32, 12}, PointD{52, 32}, PointD{32, 52}, PointD{12, 32}})
        c.Fill(tick.x - 3, tick.y - 3, tick.x + 3, tick.y + 3, Ellipse(tick.x, tick.y, 2, 2), Rgba{40, 30, 30, 255});
    c.Fill(30, 14, 34, 34, Polygon({{30, 33}, {32, 14}, {34, 33}}), Rgba{30, 30, 40, 255});
    c.Fill(30, 30, 48, 40, Polygon({{31, 30}, {47, 38}, {31, 34}}), Rgba{30, 30, 40, 255});
    c.Fill(29, 29, 35, 35, Ellipse(32, 32, 2.5, 2.5), Rgba{180, 40, 40, 255});
}

void DrawShell(const Cell& c) {
    const auto fan = Polygon({{32, 58}, {4, 30}, {8, 16}, {20, 8}, {32, 6}, {44, 8}, {56, 16}, {60, 30}});
    c.Fill(2, 4, 62, 60, fan, [](int x, int y) {
        // Ridges fan out from the hinge: the slope from (32, 58) decides the band.
        const int band = static_cast<int>((x - 32) * 6.0 / (62 - y)) + 20;
        return band % 2 ? Rgba{246, 190, 170, 255} : Rgba{226, 150, 136, 255};
    });
    c.Fill(24, 50, 40, 62, Polygon({{24, 58}, {32, 50}, {40, 58}, {32, 62}}), Rgba{210, 130, 120, 255});
}

// The tool: a hammer, handle down, its head across the top.
void DrawHammer(const Cell& c) {
    c.Fill(28, 16, 36, 62, Box(28, 16, 36, 62), Rgba{150, 100, 56, 255});
    c.Fill(28, 16, 32, 62, Box(28, 16, 30, 62), Rgba{180, 130, 80, 255});
    c.Fill(8, 4, 56, 20, Polygon({{10, 6}, {46, 6}, {56, 10}, {56, 16}, {46, 20}, {10, 20}, {8, 13}}), Rgba{120, 124, 134, 255});
    c.Fill(8, 4, 56, 10, Box(10, 6, 46, 9), Rgba{180, 184, 194, 255});
}

// What the hammer is applied to: a wooden box with nails standing out of its lid.
void DrawNailBox(const Cell& c) {
    for (int nail : {16, 28, 40})
        c.Fill(nail - 2, 6, nail + 4, 30, Box(nail, 10, nail + 2, 30), Rgba{150, 150, 160, 255});
    for (int nail : {16, 28, 40})
        c.Fill(nail - 3, 6, nail + 5, 12, Box(nail - 2, 8, nail + 4, 11), Rgba{110, 110, 120, 255});
    c.Fill(4, 26, 60, 60, Box(4, 26, 60, 60), Rgba{150, 96, 52, 255});
    c.Fill(4, 26, 60, 32, Box(4, 26, 60, 31), Rgba{120, 74, 40, 255});
    c.Fill(4, 40, 60, 46, Box(4, 42, 60, 44), Rgba{120, 74, 40, 255});
}

// The scene objects in 64 x 64 cells, eight a row, each centred on its cell; the resource script
// names them in this order.
Image DrawLevelObjects() {
    void (*const cells[])(const Cell&) = {DrawKey,    DrawCoin,  DrawCup,    DrawBook,   DrawCandle,
                                          DrawApple,  DrawBell,  DrawFeather, DrawRing,  DrawBottle,
                                          DrawClock,  DrawShell, DrawHammer, DrawNailBox, DrawKeySilhouette};
    Image img(8 * kCell, 2 * kCell);
    int i = 0;
    for (auto draw : cells) {
        draw(Cell{img, (i % 8) * kCell, (i / 8) * kCell});
        ++i;
    }
    return img;
}

// The level panel: a column of dark wood 128 x 768 at the left of the screen (the sprite
// "Panel", whose width the play field starts at) with a carved rim, and a parchment scroll for
// the task list laid over it. The task lines stand from x 45, 145 wide (30 to 190 with their
// hover rectangles), so the scroll reaches past the column over the scene's edge; the image is
// 200 wide, transparent right of the column but for the scroll.
Image DrawPanel() {
    const int column = 128, w = 200, h = 768;
    Image img(w, h);
    Fill(img, 0, 0, column, h, Box(0, 0, column, h), [&](int x, int y) {
        const Rgba base = Mix(Rgba{92, 58, 34, 255}, Rgba{60, 36, 20, 255}, y, h);
        const int grain = (x * 7 + (x / 9) * 5) % 13 < 3 ? 12 : 0;
        return Rgba{base.r + grain, base.g + grain, base.b + grain / 2, 255};
    });
    Fill(img, 0, 0, column, h,
         [&](double x, double y) { return x < 5 || x >= column - 5 || y < 5 || y >= h - 5; },
         Rgba{150, 104, 56, 255});
    // The scroll's sheet, 20 to 196 across and 124 to 556 down, with a soft shadow to its right.
    const int left = 20, right = 196, top = 124, bottom = 556;
    Fill(img, left + 3, top, right + 3, bottom + 3, Box(left + 3, top + 3, right + 3, bottom + 3), Rgba{0, 0, 0, 70});
    Fill(img, left, top, right, bottom, Box(left, top, right, bottom), [&](int x, int y) {
        const Rgba sheet = Mix(Rgba{246, 234, 200, 255}, Rgba{232, 212, 166, 255}, y - top, bottom - top);
        // Darker towards the edges, as old paper.
        const int edge = std::min(std::min(x - left, right - 1 - x), 12);
        const int stain = (12 - edge) * 3;
        return Rgba{sheet.r - stain, sheet.g - stain, sheet.b - stain - stain / 2, 255};
    });
    Fill(img, left, top, right, bottom,
         [&](double x, double) { return x < left + 1.5 || x >= right - 1.5; }, Rgba{168, 126, 70, 255});
    // The rolls at the top and at the bottom: cylinders lit from above.
    for (const int centre : {top, bottom}) {
        Fill(img, left - 6, centre - 9, right + 6, centre + 9, Box(left - 4, centre - 8, right + 4, centre + 8),
             Shade(Rgba{238, 222, 182, 255}, Rgba{170, 130, 78, 255}, centre - 8, centre + 8));
        for (const int end : {left - 4, right + 4})
            Fill(img, end - 5, centre - 9, end + 5, centre + 9, Ellipse(end, centre, 4, 8), Rgba{150, 108, 60, 255});
    }
    return img;
}

// The panel's hint pieces: the cigar (100 x 16, lit end at the right), the glowing tip, the
// ashes, and the cigar box they lie in.
Image DrawPanelItems() {
    Image img(128, 96);
    // Cigar at (0, 0, 100, 16): a brown roll with a red and gold band near the mouth end.
    Fill(img, 0, 0, 100, 16, Polygon({{2, 4}, {96, 3}, {100, 6}, {100, 10}, {96, 13}, {2, 12}, {0, 8}}),
         Shade(Rgba{170, 110, 60, 255}, Rgba{96, 56, 28, 255}, 2, 14));
    Fill(img, 10, 0, 22, 16, Box(12, 3, 20, 14), Rgba{180, 30, 30, 255});
    Fill(img, 10, 0, 22, 16, Box(14, 3, 17, 14), kGold);
    // Smolder at (0, 16, 16, 16): an orange glow.
    Fill(img, 0, 16, 16, 32, Ellipse(8, 24, 7, 7), Rgba{255, 120, 20, 150});
    Fill(img, 0, 16, 16, 32, Ellipse(8, 24, 4, 4), Rgba{255, 220, 120, 255});
    // Ashes at (16, 16, 24, 12): a grey crumbled end.
    Fill(img, 16, 16, 40, 28, Ellipse(28, 22, 11, 5), Rgba{120, 120, 116, 255});
    Fill(img, 16, 16, 40, 28, Ellipse(25, 21, 5, 2.5), Rgba{180, 180, 172, 255});
    // Cigar box at (0, 32, 120, 48): a lid in cedar with a paper label.
    Fill(img, 0, 32, 120, 80, Box(0, 34, 120, 80), Rgba{130, 70, 36, 255});
    Fill(img, 0, 32, 120, 80, Box(0, 34, 120, 42), Rgba{160, 92, 48, 255});
    Fill(img, 28, 44, 92, 76, Ellipse(60, 60, 30, 14), kGold);
    Fill(img, 28, 44, 92, 76, Ellipse(60, 60, 28, 12), Rgba{240, 226, 180, 255});
    return img;
}

// The panel's Hint and Pause buttons: three 96 x 32 cells a row (up, over, down), Hint in the
// top row with a lamp sign, Pause below with two bars.
Image DrawPanelButtons() {
    const int w = 96, h = 32;
    const Rgba bodies[3] = {{96, 64, 36, 255}, {130, 90, 50, 255}, {70, 44, 24, 255}};
    Image img(3 * w, 2 * h);
    for (int row = 0; row < 2; ++row)
        for (int cell = 0; cell < 3; ++cell) {
            const int ox = cell * w, oy = row * h;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int outer = RoundedRectCoverage(x, y, w, h, 10);
                    const int inner = RoundedRectCoverage(x - 2, y - 2, w - 4, h - 4, 8);
                    Blend(img, ox + x, oy + y, Rgba{220, 180, 110, 255}, outer - inner);
                    Blend(img, ox + x, oy + y, bodies[cell], inner);
                }
            const Rgba ink{250, 236, 200, 255};
            if (row == 0) {
                Fill(img, ox + 38, oy + 4, ox + 58, oy + 24, Ellipse(ox + 48, oy + 13, 8, 8), ink);
                Fill(img, ox + 42, oy + 18, ox + 54, oy + 28, Box(ox + 44, oy + 20, ox + 52, oy + 27), ink);
            } else {
                Fill(img, ox + 38, oy + 6, ox + 46, oy + 26, Box(ox + 39, oy + 7, ox + 45, oy + 25), ink);
                Fill(img, ox + 50, oy + 6, ox + 58, oy + 26, Box(ox + 51, oy + 7, ox + 57, oy + 25), ink);
            }
        }
    return img;
}

// The task-list marker: a small gold diamond before each line.
Image DrawMarker() {
    Image img(12, 12);
    Fill(img, 0, 0, 12, 12, Polygon({{6, 0}, {12, 6}, {6, 12}, {0, 6}}), kDarkGold);
    Fill(img, 0, 0, 12, 12, Polygon({{6, 2}, {10, 6}, {6, 10}, {2, 6}}), kGold);
    return img;
}

// The wrong-object mark at the mouse: 8 frames of 48 x 48 side by side, a red cross with a dark
// rim that grows for the first half and fades out over the second. Its centre is the hot spot.
Image DrawWrongObject() {
    const int frames = 8, size = 48;
    const double c = size / 2.0, diagonal = 0.70710678118654752;
    Image img(frames * size, size);
    // Two bars across each other, each of half length l and half width w about the cell centre.
    auto cross = [&](double ox, double l, double w) {
        auto bar = [&](double dx, double dy) {
            const double nx = -dy, ny = dx;
            return Polygon({{ox + c + l * dx + w * nx, c + l * dy + w * ny},
                            {ox + c + l * dx - w * nx, c + l * dy - w * ny},
                            {ox + c - l * dx - w * nx, c - l * dy - w * ny},
                            {ox + c - l * dx + w * nx, c - l * dy + w * ny}});
        };
        auto a = bar(diagonal, diagonal), b = bar(diagonal, -diagonal);
        return [a, b](double x, double y) { return a(x, y) || b(x, y); };
    };
    for (int f = 0; f < frames; ++f) {
        const double ox = f * size, l = 12 + 2 * std::min(f, 4);
        const int alpha = f < 4 ? 255 : 255 - (f - 3) * 48;
        Fill(img, f * size, 0, (f + 1) * size, size, cross(ox, l + 2, 6.5), Rgba{60, 10, 10, alpha});
        Fill(img, f * size, 0, (f + 1) * size, size, cross(ox, l, 4.5), Rgba{225, 40, 30, alpha});
    }
    return img;
}

// The credits' two small logos side by side, 128 x 80 each: the maker's (a gold ring around a
// bar and a dot) on the left, the game's (a green leaf on a dark disc) on the right.
Image DrawLogosMini() {
    Image img(256, 80);
    Fill(img, 0, 0, 128, 80, Ring(64, 40, 36, 28), kGold);
    Fill(img, 0, 0, 128, 80, Box(52, 22, 62, 58), kDarkGold);
    Fill(img, 0, 0, 128, 80, Ellipse(76, 40, 8, 8), kGold);
    Fill(img, 128, 0, 256, 80, Ellipse(192, 40, 38, 38), Rgba{30, 44, 36, 255});
    Fill(img, 128, 0, 256, 80, Ellipse(192, 40, 26, 12), Rgba{96, 190, 110, 255});
    Fill(img, 128, 0, 256, 80, Box(166, 39, 218, 41), Rgba{40, 96, 52, 255});
    return img;
}

// Block letters of 5 x 7 cells for the start-up logos' names: each row's bits, high bit left.
struct BlockLetter {
    char letter;
    uint8_t rows[7];
};

const BlockLetter kBlockLetters[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
};

// The word centred on cx with its top at y, in cells of the given size.
void DrawBlockWord(Image& img, const char* word, int cx, int y, int cell, Rgba colour) {
    const int advance = 6 * cell;
    const int count = static_cast<int>(std::char_traits<char>::length(word));
    int x = cx - (count * advance - cell) / 2;
    for (const char* c = word; *c; ++c, x += advance)
        for (const BlockLetter& glyph : kBlockLetters) {
            if (glyph.letter != *c) continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph.rows[row] & (0x10 >> col))
                        Fill(img, x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell,
                             Box(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell), colour);
        }
}

// The three start-up logos, 256 x 192 each (stretched over the screen on white): a sign over the
// name, on a transparent ground so the white backdrop shows around them.
Image DrawVantorLogo() {
    Image img(256, 192);
    const Rgba blue{36, 70, 150, 255};
    Fill(img, 88, 20, 168, 110, Polygon({{88, 24}, {108, 24}, {128, 84}, {148, 24}, {168, 24}, {136, 106}, {120, 106}}),
         blue);
    DrawBlockWord(img, "VANTOR", 128, 132, 4, Rgba{40, 40, 48, 255});
    return img;
}

Image DrawDistrLogo() {
    Image img(256, 192);
    Fill(img, 78, 10, 178, 110, Ring(128, 60, 46, 34), Rgba{176, 36, 36, 255});
    Fill(img, 78, 10, 178, 110, Box(104, 54, 152, 66), Rgba{176, 36, 36, 255});
    DrawBlockWord(img, "DISTR", 128, 132, 4, Rgba{40, 40, 48, 255});
    return img;
}

Image DrawDalmorLogo() {
    Image img(256, 192);
    Fill(img, 78, 10, 178, 110, Ring(128, 60, 46, 36), kGold);
    Fill(img, 78, 10, 178, 110, Box(112, 34, 124, 86), kDarkGold);
    Fill(img, 78, 10, 178, 110, Ellipse(142, 60, 9, 9), kGold);
    DrawBlockWord(img, "DALMOR", 128, 132, 4, Rgba{40, 40, 48, 255});
    return img;
}

// The menu's backdrop, 512 x 384 (drawn at twice the size): a dusk sky from deep blue to a warm
// glow, a pale moon, a few stars and dark rooftops along the bottom, quiet enough for the
// buttons and the title over it.
Image DrawMenuBackground() {
    const int w = 512, h = 384, horizon = 300;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const int t = y * 255 / (h - 1);
        const uint8_t r = static_cast<uint8_t>(14 + t * 110 / 255);
        const uint8_t g = static_cast<uint8_t>(18 + t * 52 / 255);
        const uint8_t b = static_cast<uint8_t>(52 + t * 40 / 255);
        for (int x = 0; x < w; ++x) img.Set(x, y, r, g, b, 255);
    }
    // Stars from a fixed sequence, so every run draws the same sky.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) & 0x7FFF);
    };
    for (int i = 0; i < 70; ++i) {
        const int x = next() % w, y = next() % (horizon - 80);
        const int light = 150 + next() % 100;
        img.Set(x, y, static_cast<uint8_t>(light), static_cast<uint8_t>(light), 255, 255);
    }
    // The moon: a disc with a soft halo.
    const int mx = 410, my = 70, mr = 26;
    const int glow[3] = {255, 244, 214};
    for (int y = my - 3 * mr; y <= my + 3 * mr; ++y)
        for (int x = mx - 3 * mr; x <= mx + 3 * mr; ++x) {
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const int disc = DiscCoverage(x, y, mx, my, mr);
            const int d2 = (x - mx) * (x - mx) + (y - my) * (y - my);
            const int halo = d2 >= 9 * mr * mr ? 0 : 60 - 60 * d2 / (9 * mr * mr);
            for (int c = 0; c < 3; ++c) {
                const int v = p[c] + (glow[c] - p[c]) * halo / 255;
                p[c] = static_cast<uint8_t>((v * (16 - disc) + glow[c] * disc) / 16);
            }
        }
    // Rooftops (left, right, top) with a few lit windows.
    const int roofs[][3] = {{0, 60, 270},    {60, 110, 250},  {110, 150, 285}, {150, 230, 240}, {230, 262, 275},
                            {262, 330, 255}, {330, 372, 230}, {372, 440, 262}, {440, 512, 246}};
    for (const auto& roof : roofs)
        for (int y = roof[2]; y < h; ++y)
            for (int x = roof[0]; x < roof[1]; ++x) {
                // Whole windows only: a cell that reaches past the roof's right side stays dark.
                const int column = (x - roof[0]) % 14;
                const bool window = y > roof[2] + 10 && y < h - 20 && column > 8 && x - column + 14 <= roof[1] &&
                                    (y - roof[2]) % 18 > 11 && ((x - roof[0]) / 14 + (y - roof[2]) / 18) % 3 == 0;
                if (window)
                    img.Set(x, y, 230, 180, 90, 255);
                else
                    img.Set(x, y, 12, 10, 22, 255);
            }
    return img;
}

// The yes/no dialog's window, 520 x 240: an opaque dark blue plate with rounded corners and a
// light rim, so that nothing of the screen below shows through its question.
Image DrawDialogWindow() {
    const int w = 520, h = 240, radius = 22, rim = 4;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int outer = RoundedRectCoverage(x, y, w, h, radius);
            if (!outer) continue;
            const int inner = RoundedRectCoverage(x - rim, y - rim, w - 2 * rim, h - 2 * rim, radius - rim);
            const int shade = y * 30 / (h - 1);
            const auto mix = [&](int body, int edge) {
                return static_cast<uint8_t>(((body - shade) * inner + edge * (16 - inner)) / 16);
            };
            img.Set(x, y, mix(40, 160), mix(52, 186), mix(96, 236), static_cast<uint8_t>(255 * outer / 16));
        }
    return img;
}

// The loading screen's backdrop, the full 1024 x 768 screen (drawn unscaled): a dark teal
// gradient with a lighter band where the bar and the prompt stand.
Image DrawLoadBackground() {
    const int w = 1024, h = 768;
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const int t = y * 255 / (h - 1);
        const int band = y >= 700 && y < 790 ? 18 : 0;
        const auto c = [&](int top, int span) { return static_cast<uint8_t>(top + t * span / 255 + band); };
        for (int x = 0; x < w; ++x) img.Set(x, y, c(10, 20), c(30, 40), c(40, 30), 255);
    }
    return img;
}

// One slice of the loading bar, 1 x 10: drawn once per unit of progress, side by side.
Image DrawLoadPart() {
    Image img(1, 10);
    for (int y = 0; y < 10; ++y) {
        const int light = 255 - std::abs(2 * y - 9) * 12;
        img.Set(0, y, static_cast<uint8_t>(light), static_cast<uint8_t>(light * 3 / 4), 40, 255);
    }
    return img;
}

// The bar's frame, 880 x 20, drawn at (80, 740) over the slices from (85, 745): a 5-pixel rim
// round a clear inside.
Image DrawLoadBorder() {
    const int w = 880, h = 20, rim = 5;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < rim || y < rim || x >= w - rim || y >= h - rim) img.Set(x, y, 200, 190, 160, 255);
    return img;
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
    {"Images/menubackground.png", DrawMenuBackground},
    {"Images/dialogwindow.png", DrawDialogWindow},
    {"Images/loadbackground.png", DrawLoadBackground},
    {"Images/loadpart.png", DrawLoadPart},
    {"Images/loadborder.png", DrawLoadBorder},
    {"Images/level1.png", DrawLevelBackground},
    {"Images/levelobjects.png", DrawLevelObjects},
    {"Images/panel.png", DrawPanel},
    {"Images/panelitems.png", DrawPanelItems},
    {"Images/panelbuttons.png", DrawPanelButtons},
    {"Images/marker.png", DrawMarker},
    {"Images/wrongobject.png", DrawWrongObject},
    {"Images/logosmini.png", DrawLogosMini},
    {"Images/vantorlogo.png", DrawVantorLogo},
    {"Images/distrlogo.png", DrawDistrLogo},
    {"Images/dalmorlogo.png", DrawDalmorLogo},
    // The task list asks the framework's resource manager for the texture "Marker", and the
    // tutorial's OK button for "ButtonYes": bare names, which load only as files of those names in
    // the working folder (the game's folder).
    {"../Marker", DrawMarker},
    {"../ButtonYes", DrawButtonYes},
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
