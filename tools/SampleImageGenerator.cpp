// Draws the sample game's images and writes them as PNG files under a data folder.
//   SampleImageGenerator [data-folder]      (default: data)
// Every image is drawn from code alone, so a run always writes the same bytes; run it again to
// regenerate all of them. Add an image by writing a drawing function and a line in kImages.
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstdio>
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

struct ImageFile {
    const char* path;  // below the data folder
    Image (*draw)();
};

const ImageFile kImages[] = {
    {"Images/cursor.png", DrawCursor},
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
