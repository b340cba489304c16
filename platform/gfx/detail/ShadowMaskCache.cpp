#include "platform/gfx/detail/ShadowMaskCache.h"

#include <list>
#include <unordered_map>
#include <utility>

#include <cairo.h>

namespace gfx::detail {
namespace {

    constexpr std::size_t kKeptBytes = 24u << 20;
    constexpr std::size_t kKeptShadowMasks = 256;

    struct KeptMask {
        std::string key;
        cairo_surface_t* mask = nullptr;
        std::size_t bytes = 0;
    };

    class Cache {
    public:
        Cache() = default;
        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;
        ~Cache()
        {
            for (auto& kept : recent_)
                cairo_surface_destroy(kept.mask);
        }

        cairo_surface_t* find(std::string_view key)
        {
            auto found = byKey_.find(key);
            if (found == byKey_.end())
                return nullptr;
            recent_.splice(recent_.begin(), recent_, found->second);
            ++reused_;
            return found->second->mask;
        }

        void keep(std::string key, cairo_surface_t* mask)
        {
            if (auto found = byKey_.find(key); found != byKey_.end())
                drop(found->second);
            std::size_t bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(mask))
                * static_cast<std::size_t>(cairo_image_surface_get_height(mask));
            if (bytes > kKeptBytes)
                return;
            recent_.push_front({ std::move(key), cairo_surface_reference(mask), bytes });
            byKey_.emplace(recent_.front().key, recent_.begin());
            bytes_ += bytes;
            while (bytes_ > kKeptBytes || recent_.size() > kKeptShadowMasks)
                drop(std::prev(recent_.end()));
        }

        std::size_t reused() const { return reused_; }

    private:
        void drop(std::list<KeptMask>::iterator at)
        {
            byKey_.erase(at->key);
            bytes_ -= at->bytes;
            cairo_surface_destroy(at->mask);
            recent_.erase(at);
        }

        std::list<KeptMask> recent_; // newest first
        std::unordered_map<std::string_view, std::list<KeptMask>::iterator> byKey_; // views into recent_'s keys
        std::size_t bytes_ = 0;
        std::size_t reused_ = 0;
    };

    Cache& cache()
    {
        thread_local Cache kept;
        return kept;
    }

} // namespace

cairo_surface_t* findShadowMask(std::string_view key)
{
    return cache().find(key);
}

void keepShadowMask(std::string key, cairo_surface_t* mask)
{
    cache().keep(std::move(key), mask);
}

std::size_t reusedShadowMaskCount()
{
    return cache().reused();
}

} // namespace gfx::detail
