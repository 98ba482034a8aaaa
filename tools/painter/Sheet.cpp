/*
 * PackSheet reserves a slot with a margin for each picture and tries ever larger squares until
 * stb_rect_pack fits them all; Compose then copies the pictures in. The packer leaves the slots in
 * their given order, which lets Compose match them to pictures by index.
 */
#include "painter/Sheet.h"

#include <stb_rect_pack.h>

#include <algorithm>

namespace painter {

namespace {

constexpr int kBleed = 2;

bool TryPack(std::vector<stbrp_rect>& slots, int side)
{
    // One node per column lets the packer use exact widths.
    std::vector<stbrp_node> scratch(side);
    stbrp_context context;
    stbrp_init_target(&context, side, side, scratch.data(), side);
    return stbrp_pack_rects(&context, slots.data(), static_cast<int>(slots.size())) != 0;
}

Sheet Compose(const std::vector<Picture>& pictures, const std::vector<stbrp_rect>& slots, int width)
{
    // The height shrinks to the topmost slot; with no pictures the sheet is 64 by 1.
    int height = 1;
    for (const stbrp_rect& slot : slots) {
        height = std::max(height, slot.y + slot.h);
    }
    Sheet sheet{Picture(width, height)};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int left = slots[i].x + kBleed;
        const int bottom = slots[i].y + kBleed;
        sheet.Pixels.Place(pictures[i], left, bottom, kBleed);
        sheet.Areas.emplace_back(left, bottom, pictures[i].Width, pictures[i].Height);
    }
    return sheet;
}

} // namespace

std::optional<Sheet> PackSheet(const std::vector<Picture>& pictures)
{
    std::vector<stbrp_rect> slots;
    for (const Picture& picture : pictures) {
        // A picture of 20 by 10 takes a slot of 24 by 14.
        slots.push_back({.w = picture.Width + 2 * kBleed, .h = picture.Height + 2 * kBleed});
    }
    for (int side = 64; side <= Sheet::kMaxSide; side *= 2) {
        if (TryPack(slots, side)) {
            return Compose(pictures, slots, side);
        }
    }
    return std::nullopt;
}

} // namespace painter
