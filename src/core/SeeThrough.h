#pragma once

// See-through pictures: a button picture whose pixels carry alpha (a PNG with an alpha channel,
// or a palette or grey one with tRNS) is blended over the background under its place. One
// scaling rule and one blend, for the menu, preview and the studio; opaque pictures never come
// here and draw as they always did.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

// A picture's colours and each pixel's alpha (0 clear .. 255 opaque), top row first. The
// colours are 3 bytes a pixel in whatever channel order the picture under them uses.
// Pixels of either kind, as the scaling and the blend read them, wherever they are kept.
struct LayerView {
    int width = 0;
    int height = 0;
    const uint8_t* color = nullptr; // 3 bytes a pixel
    const uint8_t* alpha = nullptr; // a byte a pixel
};

struct Layer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> color;
    std::vector<uint8_t> alpha;
    LayerView View() const { return {width, height, color.data(), alpha.data()}; }
};

// The one blend of a channel: (over * alpha + under * (255 - alpha) + 127) / 255.
inline uint8_t Blend(unsigned over, unsigned under, unsigned alpha)
{
    return static_cast<uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

// True when some pixel is less than opaque: a picture that is not keeps drawing as an opaque
// one.
bool AnySeeThrough(const std::vector<uint8_t>& alpha);

// The layer at another size, by the menu's rule for pictures: whole-number factors repeat each
// pixel; other sizes are filtered bilinearly, each colour weighted by its alpha so that clear
// pixels lend their neighbours no colour. Empty for a size of 0.
Layer ScaledLayer(const LayerView& layer, int width, int height);

// The layer blended onto the pixels under it, its top-left at under's first pixel: under has 3
// bytes a pixel, pitch bytes from one row to the one below; cut to width x height.
void BlendOnto(const LayerView& layer, uint8_t* under, ptrdiff_t pitch, int width, int height);

} // namespace picture
