#include "platform/data/detail/WriteAheadLog.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/base/BoundedFile.h"

namespace data::detail {

namespace {

    // The log's layout (SQLite's file format): a 32-byte header, then frames of a 24-byte header
    // and one page each.
    constexpr std::size_t kLogHeaderSize = 32;
    constexpr std::size_t kFrameHeaderSize = 24;
    constexpr std::uint32_t kLogMagic = 0x377f0682; // the low bit says the checksums read big-endian
    constexpr std::uint32_t kLogFormatVersion = 3007000;
    // The store's header: its first 100 bytes.
    constexpr std::size_t kStoreHeaderSize = 100;
    constexpr char kStoreMagic[] = "SQLite format 3";

    std::uint32_t bigEndian32(const unsigned char* bytes)
    {
        return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8
            | std::uint32_t(bytes[3]);
    }

    std::uint32_t littleEndian32(const unsigned char* bytes)
    {
        return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8
            | std::uint32_t(bytes[0]);
    }

    // SQLite's running checksum of the log: pairs of 32-bit words, big- or little-endian as the
    // log's magic says. Requires: `size` is a multiple of 8.
    struct LogChecksum {
        bool bigEndian = false;
        std::uint32_t first = 0;
        std::uint32_t second = 0;

        void add(const unsigned char* bytes, std::size_t size)
        {
            for (std::size_t at = 0; at + 8 <= size; at += 8) {
                const auto a = bigEndian ? bigEndian32(bytes + at) : littleEndian32(bytes + at);
                const auto b = bigEndian ? bigEndian32(bytes + at + 4) : littleEndian32(bytes + at + 4);
                first += a + second;
                second += b + first;
            }
        }
        bool matches(const unsigned char* stored) const
        {
            return bigEndian32(stored) == first && bigEndian32(stored + 4) == second;
        }
    };

    // Reads exactly `size` bytes at `offset`; false at the end of the file or on an error.
    bool readAt(int descriptor, unsigned char* into, std::size_t size, std::uint64_t offset)
    {
        std::size_t done = 0;
        while (done < size) {
            auto got = ::pread(descriptor, into + done, size - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            done += std::size_t(got);
        }
        return true;
    }

    // What the log's header page images and the store's header say of the store's state.
    struct HeaderState {
        std::uint32_t changeCounter = 0; // bytes 24-27
        std::uint32_t schemaCookie = 0; // bytes 40-43
        std::uint32_t schemaVersion = 0; // bytes 60-63: PRAGMA user_version
    };

    HeaderState headerStateOf(const unsigned char* page)
    {
        return { bigEndian32(page + 24), bigEndian32(page + 40), bigEndian32(page + 60) };
    }

    // The store file as the log is compared with it.
    struct StoreSide {
        int descriptor = -1;
        std::uint32_t pageSize = 0;
        std::uint32_t pageCount = 0;
        HeaderState header;
    };

    // Reads the store's header; nothing when the file holds no database header.
    std::optional<StoreSide> readStoreSide(const base::BoundedFile::Opened& file)
    {
        std::array<unsigned char, kStoreHeaderSize> header {};
        if (!readAt(file.descriptor(), header.data(), header.size(), 0)
            || std::memcmp(header.data(), kStoreMagic, sizeof kStoreMagic) != 0)
            return std::nullopt;
        StoreSide store;
        store.descriptor = file.descriptor();
        store.pageSize = std::uint32_t(header[16]) << 8 | header[17];
        if (store.pageSize == 1)
            store.pageSize = 65536;
        if (store.pageSize < 512 || (store.pageSize & (store.pageSize - 1)) != 0)
            return std::nullopt;
        store.header = headerStateOf(header.data());
        // The page count in the header holds when it was written with the change counter it
        // stands beside; otherwise the file's size says it.
        const auto validFor = bigEndian32(header.data() + 92);
        store.pageCount = bigEndian32(header.data() + 28);
        if (store.pageCount == 0 || validFor != store.header.changeCounter)
            store.pageCount = std::uint32_t(std::uint64_t(file.stamp().size) / store.pageSize);
        return store;
    }

    // Whether two images of a page hold the same. The header page's change counter and the number
    // that says which counter its page count goes with move with every commit, whatever it
    // changed: they are left out.
    bool isSamePage(std::uint32_t pageNumber, const unsigned char* a, const unsigned char* b, std::size_t size)
    {
        if (pageNumber != 1)
            return std::memcmp(a, b, size) == 0;
        return std::memcmp(a, b, 24) == 0 && std::memcmp(a + 28, b + 28, 92 - 28) == 0
            && std::memcmp(a + 96, b + 96, size - 96) == 0;
    }

    bool isAtLeastAsNew(const HeaderState& log, const HeaderState& store)
    {
        return log.changeCounter >= store.changeCounter && log.schemaCookie >= store.schemaCookie
            && log.schemaVersion >= store.schemaVersion;
    }

    // Reads the log's frames against the store, as the header comment describes.
    class LogComparison {
    public:
        LogComparison(const StoreSide& store, std::uint32_t pageSize)
            : store_(store)
            , storePage_(pageSize)
        {
        }

        // Takes one valid frame, in log order.
        void add(std::uint32_t pageNumber, std::uint32_t pagesAfterCommit, const unsigned char* page)
        {
            if (pageNumber == 1)
                pendingHeader_ = headerStateOf(page);
            const bool same = readAt(store_.descriptor, storePage_.data(), storePage_.size(),
                                  std::uint64_t(pageNumber - 1) * storePage_.size())
                && isSamePage(pageNumber, storePage_.data(), page, storePage_.size());
            auto [latest, isNew] = latestDiffers_.try_emplace(pageNumber, !same);
            if (!isNew) {
                differing_ -= latest->second ? 1 : 0;
                latest->second = !same;
            }
            differing_ += same ? 0 : 1;
            if (pagesAfterCommit != 0)
                commit(pagesAfterCommit);
        }

        bool changesNothing() const { return lastCommitLeftTheStore_; }

        bool fits() const
        {
            if (fitsAfterACommit_)
                return true;
            if (latestHeader_)
                return isAtLeastAsNew(*latestHeader_, store_.header);
            return otherPageCount_ == 0;
        }
        std::string whyNot() const
        {
            if (latestHeader_)
                return "its latest changes are older than the store itself";
            return "its changes keep a page count of " + std::to_string(otherPageCount_) + ", the store has "
                + std::to_string(store_.pageCount);
        }

    private:
        void commit(std::uint32_t pagesAfterCommit)
        {
            if (pendingHeader_)
                latestHeader_ = pendingHeader_;
            pendingHeader_.reset();
            // Without a write of the header page no commit changes the page count.
            if (pagesAfterCommit != store_.pageCount)
                otherPageCount_ = pagesAfterCommit;
            // After this commit: every page written so far is in the store as last written.
            lastCommitLeftTheStore_ = differing_ == 0 && pagesAfterCommit == store_.pageCount;
            fitsAfterACommit_ = fitsAfterACommit_ || lastCommitLeftTheStore_;
        }

        const StoreSide& store_;
        std::vector<unsigned char> storePage_;
        std::optional<HeaderState> pendingHeader_; // the header page of the frames since the last commit
        std::optional<HeaderState> latestHeader_; // the header page as the last commit that wrote it left it
        std::unordered_map<std::uint32_t, bool> latestDiffers_; // page -> its latest image is not the store's
        std::size_t differing_ = 0; // pages whose latest image differs from the store's page
        std::uint32_t otherPageCount_ = 0; // a commit's page count that is not the store's, or 0
        bool fitsAfterACommit_ = false;
        bool lastCommitLeftTheStore_ = false; // the store is the state the latest commit leaves
    };

    // Reads and checks the log's header as SQLite does before it replays anything; false when it
    // is not whole and valid.
    bool readLogHeader(int descriptor, std::array<unsigned char, kLogHeaderSize>& header, LogChecksum& checksum)
    {
        if (!readAt(descriptor, header.data(), header.size(), 0))
            return false;
        const auto magic = bigEndian32(header.data());
        const auto pageSize = bigEndian32(header.data() + 8);
        if ((magic & ~1u) != kLogMagic || bigEndian32(header.data() + 4) != kLogFormatVersion || pageSize < 512
            || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
            return false;
        checksum = LogChecksum { (magic & 1) != 0 };
        checksum.add(header.data(), 24);
        return checksum.matches(header.data() + 24);
    }

    LogSalts saltsOf(const std::array<unsigned char, kLogHeaderSize>& header)
    {
        return { bigEndian32(header.data() + 16), bigEndian32(header.data() + 20) };
    }

} // namespace

LogReading readLogBeside(const std::filesystem::path& store, const std::filesystem::path& log)
{
    LogReading reading;
    auto logFile = base::BoundedFile::open(log);
    if (logFile.outcome() != base::BoundedFile::Outcome::Read)
        return reading;
    // 1. The header, as SQLite checks it before it replays anything.
    std::array<unsigned char, kLogHeaderSize> header {};
    LogChecksum checksum;
    if (!readLogHeader(logFile.descriptor(), header, checksum))
        return reading;
    reading.salts = saltsOf(header);
    const auto pageSize = bigEndian32(header.data() + 8);

    auto storeFile = base::BoundedFile::open(store);
    auto storeSide = storeFile.outcome() == base::BoundedFile::Outcome::Read ? readStoreSide(storeFile) : std::nullopt;
    // 2. The frames, while they carry the header's salts and their checksums hold. Frames after
    //    the last commit are no part of the store, for SQLite or here.
    std::vector<unsigned char> frame(kFrameHeaderSize + pageSize);
    std::optional<LogComparison> comparison;
    if (storeSide && storeSide->pageSize == pageSize)
        comparison.emplace(*storeSide, pageSize);
    std::size_t commits = 0;
    for (std::uint64_t offset = kLogHeaderSize;; offset += frame.size()) {
        if (!readAt(logFile.descriptor(), frame.data(), frame.size(), offset))
            break;
        const auto pageNumber = bigEndian32(frame.data());
        const auto pagesAfterCommit = bigEndian32(frame.data() + 4);
        if (pageNumber == 0 || std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0)
            break;
        checksum.add(frame.data(), 8);
        checksum.add(frame.data() + kFrameHeaderSize, pageSize);
        if (!checksum.matches(frame.data() + 16))
            break;
        if (comparison)
            comparison->add(pageNumber, pagesAfterCommit, frame.data() + kFrameHeaderSize);
        if (pagesAfterCommit != 0)
            ++commits;
    }
    reading.commits = commits;
    if (commits == 0)
        return reading;
    // 3. The verdict.
    if (!storeSide) {
        reading.verdict = LogReading::Verdict::Unknown;
        return reading;
    }
    if (storeSide->pageSize != pageSize) {
        reading.verdict = LogReading::Verdict::Foreign;
        reading.reason = "its pages are of " + std::to_string(pageSize) + " bytes, the store's of "
            + std::to_string(storeSide->pageSize);
        return reading;
    }
    reading.changesNothing = comparison->changesNothing();
    reading.verdict = comparison->fits() ? LogReading::Verdict::Fits : LogReading::Verdict::Foreign;
    if (!comparison->fits())
        reading.reason = comparison->whyNot();
    return reading;
}

std::optional<LogSalts> readLogSalts(const std::filesystem::path& log)
{
    auto logFile = base::BoundedFile::open(log);
    if (logFile.outcome() != base::BoundedFile::Outcome::Read)
        return std::nullopt;
    std::array<unsigned char, kLogHeaderSize> header {};
    LogChecksum checksum;
    if (!readLogHeader(logFile.descriptor(), header, checksum))
        return std::nullopt;
    return saltsOf(header);
}

std::optional<StoreFileHeader> storeFileHeaderOf(const unsigned char* header, std::size_t size, std::int64_t fileSize)
{
    if (size < kStoreHeaderSize || std::memcmp(header, kStoreMagic, sizeof kStoreMagic) != 0)
        return std::nullopt;
    // FNV-1a over the whole header: its change counter, page count, free pages and schema
    // numbers; then the file's size.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < kStoreHeaderSize; ++i)
        hash = (hash ^ header[i]) * 0x100000001b3u;
    char text[16] = {};
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i)
        text[i] = kDigits[(hash >> (60 - 4 * i)) & 0xF];
    StoreFileHeader result;
    result.state = std::string(text, 16) + "-" + std::to_string(fileSize);
    result.schemaVersion = headerStateOf(header).schemaVersion;
    return result;
}

std::optional<StoreFileHeader> readStoreFileHeader(const std::filesystem::path& store)
{
    auto file = base::BoundedFile::open(store);
    if (file.outcome() != base::BoundedFile::Outcome::Read)
        return std::nullopt;
    std::array<unsigned char, kStoreHeaderSize> header {};
    if (!readAt(file.descriptor(), header.data(), header.size(), 0))
        return std::nullopt;
    return storeFileHeaderOf(header.data(), header.size(), file.stamp().size);
}

void PrintTo(LogReading::Verdict verdict, std::ostream* out)
{
    switch (verdict) {
    case LogReading::Verdict::NoCommits:
        *out << "NoCommits";
        return;
    case LogReading::Verdict::Fits:
        *out << "Fits";
        return;
    case LogReading::Verdict::Foreign:
        *out << "Foreign";
        return;
    case LogReading::Verdict::Unknown:
        *out << "Unknown";
        return;
    }
    *out << "Verdict(" << static_cast<int>(verdict) << ")";
}

} // namespace data::detail
