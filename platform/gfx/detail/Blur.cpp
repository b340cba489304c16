#include "platform/gfx/detail/Blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <vector>

namespace gfx::detail {
namespace {

    // One box pass over `count` values `step` apart, through `scratch`; outside values are 0.
    void boxPass(std::uint8_t* values, int count, int step, int radius, std::vector<std::uint8_t>& scratch)
    {
        for (int i = 0; i < count; ++i)
            scratch[i] = values[i * step];
        int window = 2 * radius + 1;
        int sum = 0;
        for (int i = 0; i < std::min(radius, count); ++i)
            sum += scratch[i];
        for (int i = 0; i < count; ++i) {
            int entering = i + radius;
            int leaving = i - radius - 1;
            if (entering < count)
                sum += scratch[entering];
            if (leaving >= 0)
                sum -= scratch[leaving];
            values[i * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
        }
    }

    // The same pass down every column at once, a row at a time (rows lie together in memory, columns do
    // not), through `before` (the rows as they were) and `sums` (each column's window).
    void boxPassDown(std::uint8_t* pixels, int width, int height, int stride, int radius,
        std::vector<std::uint8_t>& before, std::vector<int>& sums)
    {
        const auto rowBytes = static_cast<std::size_t>(width);
        for (int y = 0; y < height; ++y)
            std::memcpy(before.data() + static_cast<std::size_t>(y) * rowBytes,
                pixels + static_cast<std::ptrdiff_t>(y) * stride, rowBytes);
        auto rowBefore = [&](int y) { return before.data() + static_cast<std::size_t>(y) * rowBytes; };
        std::fill_n(sums.begin(), width, 0);
        for (int y = 0; y < std::min(radius, height); ++y) {
            const std::uint8_t* row = rowBefore(y);
            for (int x = 0; x < width; ++x)
                sums[x] += row[x];
        }
        int window = 2 * radius + 1;
        for (int y = 0; y < height; ++y) {
            int entering = y + radius;
            int leaving = y - radius - 1;
            if (entering < height) {
                const std::uint8_t* row = rowBefore(entering);
                for (int x = 0; x < width; ++x)
                    sums[x] += row[x];
            }
            if (leaving >= 0) {
                const std::uint8_t* row = rowBefore(leaving);
                for (int x = 0; x < width; ++x)
                    sums[x] -= row[x];
            }
            std::uint8_t* out = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<std::uint8_t>((sums[x] + window / 2) / window);
        }
    }

} // namespace

void boxBlur(std::uint8_t* pixels, int width, int height, int stride, int radius)
{
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    // Kept on this thread from one blur to the next, grown as needed: memory as large as the mask,
    // taken and handed back on every blur, is faulted in again on every blur.
    thread_local std::vector<std::uint8_t> scratch;
    thread_local std::vector<std::uint8_t> before;
    thread_local std::vector<int> sums;
    scratch.resize(std::max(scratch.size(), std::size_t(std::max(width, height))));
    before.resize(std::max(before.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height)));
    sums.resize(std::max(sums.size(), static_cast<std::size_t>(width)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxPass(pixels + y * stride, width, 1, radius, scratch);
        boxPassDown(pixels, width, height, stride, radius, before, sums);
    }
}

namespace {

    // The masks blurred last on this thread, each with its result, newest first.
    struct BlurredMask {
        int width = 0;
        int height = 0;
        int radius = 0;
        std::uint64_t hash = 0;
        std::vector<std::uint8_t> input; // rows packed, width bytes each
        std::vector<std::uint8_t> output;
    };
    constexpr std::size_t kKeptMasks = 24;
    constexpr std::size_t kLargestKeptMask = 1 << 20; // pixels

    struct BlurCache {
        std::list<BlurredMask> masks;
        std::size_t reused = 0;
    };

    BlurCache& blurCache()
    {
        thread_local BlurCache cache;
        return cache;
    }

    // A quick hash of the packed rows, eight bytes at a time; equal masks are still compared in full.
    std::uint64_t hashOf(const std::vector<std::uint8_t>& bytes)
    {
        std::uint64_t hash = 14695981039346656037ull ^ bytes.size();
        std::size_t at = 0;
        for (; at + 8 <= bytes.size(); at += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at, 8);
            hash = (hash ^ word) * 1099511628211ull;
            hash ^= hash >> 29;
        }
        for (; at < bytes.size(); ++at)
            hash = (hash ^ bytes[at]) * 1099511628211ull;
        return hash;
    }

} // namespace

void boxBlurReusing(std::uint8_t* pixels, int width, int height, int stride, int radius)
{
    if (radius <= 0 || width <= 0 || height <= 0)
        return;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (size > kLargestKeptMask) {
        boxBlur(pixels, width, height, stride, radius);
        return;
    }
    std::vector<std::uint8_t> input(size);
    for (int y = 0; y < height; ++y)
        std::memcpy(input.data() + static_cast<std::size_t>(y) * width,
            pixels + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width));
    const std::uint64_t hash = hashOf(input);
    auto& cache = blurCache();
    auto writeBack = [&](const std::vector<std::uint8_t>& output) {
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * stride,
                output.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width));
    };
    for (auto it = cache.masks.begin(); it != cache.masks.end(); ++it) {
        if (it->hash != hash || it->width != width || it->height != height || it->radius != radius
            || it->input != input)
            continue;
        writeBack(it->output);
        cache.masks.splice(cache.masks.begin(), cache.masks, it);
        ++cache.reused;
        return;
    }
    boxBlur(pixels, width, height, stride, radius);
    BlurredMask kept { width, height, radius, hash, std::move(input), std::vector<std::uint8_t>(size) };
    for (int y = 0; y < height; ++y)
        std::memcpy(kept.output.data() + static_cast<std::size_t>(y) * width,
            pixels + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width));
    cache.masks.push_front(std::move(kept));
    if (cache.masks.size() > kKeptMasks)
        cache.masks.pop_back();
}

std::size_t reusedBlurCount()
{
    return blurCache().reused;
}

int boxRadiusForSigma(double sigma)
{
    if (!(sigma > 0))
        return 0;
    // Three passes of a box of radius r have variance r·(r+1).
    return std::max(1, static_cast<int>(std::lround((std::sqrt(1 + 4 * sigma * sigma) - 1) / 2)));
}

} // namespace gfx::detail
