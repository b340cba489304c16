#include "platform/base/UUID.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/random.h>

#include <uuid/uuid.h>

namespace base {

namespace {

    constexpr std::size_t kTextLength = 36;

    // Random bytes from the kernel, fetched a few kilobytes at a time per thread: one system call
    // for every 256 identifiers instead of one (or more) for each.
    class RandomPool {
    public:
        void take(std::uint8_t* out, std::size_t count)
        {
            if (used_ + count > pool_.size())
                refill();
            std::memcpy(out, pool_.data() + used_, count);
            // Bytes handed out are not kept.
            std::memset(pool_.data() + used_, 0, count);
            used_ += count;
        }

    private:
        void refill()
        {
            std::size_t filled = 0;
            while (filled < pool_.size()) {
                auto got = getrandom(pool_.data() + filled, pool_.size() - filled, 0);
                if (got < 0) {
                    if (errno == EINTR)
                        continue;
                    throw std::runtime_error("no random bytes from the kernel: " + std::string(std::strerror(errno)));
                }
                filled += std::size_t(got);
            }
            used_ = 0;
        }

        std::array<std::uint8_t, 4096> pool_ {};
        std::size_t used_ = 4096;
    };

} // namespace

UUID UUID::random()
{
    thread_local RandomPool pool;
    UUID result;
    pool.take(result.bytes_.data(), result.bytes_.size());
    result.bytes_[6] = std::uint8_t((result.bytes_[6] & 0x0F) | 0x40); // version 4
    result.bytes_[8] = std::uint8_t((result.bytes_[8] & 0x3F) | 0x80); // the standard's variant
    return result;
}

std::optional<UUID> UUID::fromString(std::string_view text)
{
    // uuid_parse() reads a NUL-terminated text and would accept a longer one that starts well.
    if (text.size() != kTextLength)
        return std::nullopt;
    std::string terminated(text);
    UUID result;
    if (uuid_parse(terminated.c_str(), result.bytes_.data()) != 0)
        return std::nullopt;
    return result;
}

std::string UUID::toString() const
{
    char text[kTextLength + 1] = {};
    uuid_unparse_upper(bytes_.data(), text);
    return std::string(text, kTextLength);
}

bool UUID::isNil() const
{
    return std::all_of(bytes_.begin(), bytes_.end(), [](std::uint8_t byte) { return byte == 0; });
}

} // namespace base
