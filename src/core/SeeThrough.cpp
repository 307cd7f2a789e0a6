/*
 * Scales and blends pictures that carry an alpha byte for each pixel. ScaledLayer makes a new
 * Layer from a borrowed LayerView, and BlendOnto mixes a view into pixels the caller owns,
 * changing them in place. Neither cares about the order of the three colour channels, so layer and
 * background must agree on one.
 */
#include "SeeThrough.h"

#include <algorithm>
#include <cstring>

namespace picture {

// An empty plane gives false, just like one that is 255 throughout.
bool AnySeeThrough(const std::vector<uint8_t>& alpha)
{
    return std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 255; });
}

Layer ScaledLayer(const LayerView& layer, int width, int height)
{
    Layer out;
    if (width <= 0 || height <= 0 || layer.width <= 0 || layer.height <= 0)
        return out;
    out.width = width;
    out.height = height;
    const size_t pixels = static_cast<size_t>(width) * height;
    out.color.resize(pixels * 3);
    out.alpha.resize(pixels);
    const bool whole = width % layer.width == 0 && height % layer.height == 0 &&
                       width / layer.width == height / layer.height;
    if (whole) {
        const int factor = width / layer.width;
        for (int y = 0; y < height; ++y) {
            // Integer division maps several rows to one source row: with factor 2, rows 4 and 5
            // both read row 2.
            const size_t from = static_cast<size_t>(y / factor) * layer.width;
            const size_t to = static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                const size_t s = from + x / factor;
                std::memcpy(&out.color[(to + x) * 3], &layer.color[s * 3], 3);
                out.alpha[to + x] = layer.alpha[s];
            }
        }
        return out;
    }
    for (int y = 0; y < height; ++y) {
        // The pixel's centre in the picture, between its four neighbours (as for opaque ones).
        const double fy = (y + 0.5) * layer.height / height - 0.5;
        const int y0 = fy < 0 ? 0 : static_cast<int>(fy);
        const int y1 = y0 + 1 < layer.height ? y0 + 1 : y0;
        const double ay = fy < 0 ? 0 : fy - y0;
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) * layer.width / width - 0.5;
            const int x0 = fx < 0 ? 0 : static_cast<int>(fx);
            const int x1 = x0 + 1 < layer.width ? x0 + 1 : x0;
            const double ax = fx < 0 ? 0 : fx - x0;
            const size_t at[4] = {static_cast<size_t>(y0) * layer.width + x0,
                                  static_cast<size_t>(y0) * layer.width + x1,
                                  static_cast<size_t>(y1) * layer.width + x0,
                                  static_cast<size_t>(y1) * layer.width + x1};
            // In the order of at, adding up to 1: ax = 0.25 and ay = 0 give 0.75, 0.25, 0, 0.
            const double weight[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
            double a = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Halfway between an opaque red pixel and a clear one, a is 127.5 and the red sum
                // 127.5 x 255. Dividing by a restores red 255, with alpha rounded to 128.
                const double w = weight[k] * layer.alpha[at[k]];
                a += w;
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] += w * layer.color[at[k] * 3 + ch];
            }
            const size_t o = static_cast<size_t>(y) * width + x;
            out.alpha[o] = static_cast<uint8_t>(a + 0.5);
            // With four clear neighbours a is 0; the colour is then set to black instead of
            // dividing by zero.
            for (int ch = 0; ch < 3; ++ch)
                out.color[o * 3 + ch] = a > 0 ? static_cast<uint8_t>(c[ch] / a + 0.5) : 0;
        }
    }
    return out;
}

void BlendOnto(const LayerView& layer, uint8_t* under, ptrdiff_t pitch, int width, int height)
{
    const int w = std::min(width, layer.width), h = std::min(height, layer.height);
    for (int y = 0; y < h; ++y) {
        // pitch is signed and separate from the width, so rows may be padded or run upwards in
        // memory.
        uint8_t* row = under + y * pitch;
        const size_t from = static_cast<size_t>(y) * layer.width;
        for (int x = 0; x < w; ++x) {
            const unsigned a = layer.alpha[from + x];
            const uint8_t* c = &layer.color[(from + x) * 3];
            // Colour 200 over 100 with alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
            for (int ch = 0; ch < 3; ++ch)
                row[x * 3 + ch] = Blend(c[ch], row[x * 3 + ch], a);
        }
    }
}

} // namespace picture
