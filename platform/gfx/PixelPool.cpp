#include "platform/gfx/PixelPool.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

#include <cairo.h>

#include "platform/gfx/detail/PooledSurface.h"

namespace gfx {
namespace {

    // A block of memory the pool hands out or keeps.
    struct Block {
        unsigned char* data = nullptr;
        std::size_t bytes = 0;
    };

    class Pool {
    public:
        // A cleared block of `bytes`: a kept one of that size, else a new one (no data when the
        // allocator has none).
        Block take(std::size_t bytes)
        {
            Block block { nullptr, bytes };
            {
                std::lock_guard lock(mutex_);
                auto found
                    = std::find_if(kept_.begin(), kept_.end(), [&](const Block& kept) { return kept.bytes == bytes; });
                if (found != kept_.end()) {
                    block = *found;
                    keptBytes_ -= bytes;
                    kept_.erase(found);
                    ++counts_.blocksReused;
                } else {
                    ++counts_.blocksMade;
                    counts_.bytesMade += bytes;
                }
            }
            if (block.data) {
                std::memset(block.data, 0, bytes);
                return block;
            }
            // New pages come cleared from the system; calloc does not clear them again.
            block.data = static_cast<unsigned char*>(std::calloc(bytes, 1));
            return block;
        }

        // Keeps `block` for the next of its size; the longest kept go when the pool holds too much.
        void give(Block block)
        {
            std::vector<unsigned char*> dropped;
            {
                std::lock_guard lock(mutex_);
                if (block.bytes > PixelPool::kKeptBytes) {
                    dropped.push_back(block.data);
                } else {
                    kept_.push_front(block);
                    keptBytes_ += block.bytes;
                }
                while (keptBytes_ > PixelPool::kKeptBytes) {
                    dropped.push_back(kept_.back().data);
                    keptBytes_ -= kept_.back().bytes;
                    kept_.pop_back();
                }
            }
            for (auto* data : dropped)
                std::free(data);
        }

        PixelPool::Counts counts() const
        {
            std::lock_guard lock(mutex_);
            return counts_;
        }

        std::size_t keptBytes() const
        {
            std::lock_guard lock(mutex_);
            return keptBytes_;
        }

    private:
        mutable std::mutex mutex_;
        // Guarded by mutex_.
        std::list<Block> kept_; // the most recently given first
        std::size_t keptBytes_ = 0;
        PixelPool::Counts counts_;
    };

    Pool& pool()
    {
        // Never destroyed: a surface may go back to it as late as the program's last destructor.
        static auto* shared = new Pool;
        return *shared;
    }

    const cairo_user_data_key_t kBlockKey {};

    // An image surface drawing into a block of the pool, which goes back when the surface is destroyed.
    cairo_surface_t* surfaceInBlock(cairo_format_t format, int width, int height)
    {
        assert(width > 0 && height > 0);
        int stride = cairo_format_stride_for_width(format, width);
        Block block = pool().take(std::size_t(stride) * std::size_t(height));
        // Without memory cairo makes what it makes then: a surface that reports the failure.
        if (!block.data)
            return cairo_image_surface_create(format, width, height);
        cairo_surface_t* surface = cairo_image_surface_create_for_data(block.data, format, width, height, stride);
        auto* owned = new Block(block);
        auto giveBack = [](void* data) {
            auto* given = static_cast<Block*>(data);
            pool().give(*given);
            delete given;
        };
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS
            || cairo_surface_set_user_data(surface, &kBlockKey, owned, giveBack) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            giveBack(owned);
            return cairo_image_surface_create(format, width, height);
        }
        return surface;
    }

} // namespace

Bitmap PixelPool::bitmap(int pixelWidth, int pixelHeight, double scale)
{
    assert(pixelWidth > 0 && pixelHeight > 0 && scale > 0);
    return Bitmap(surfaceInBlock(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight), scale);
}

PixelPool::Counts PixelPool::counts()
{
    return pool().counts();
}

std::size_t PixelPool::keptBytes()
{
    return pool().keptBytes();
}

namespace detail {

    _cairo_surface* pooledAlphaSurface(int width, int height)
    {
        return surfaceInBlock(CAIRO_FORMAT_A8, width, height);
    }

} // namespace detail

} // namespace gfx
