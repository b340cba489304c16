#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace cliptest {

// Another program's clipboard: an X client of its own, on the display of $DISPLAY, that takes the
// selection CLIPBOARD and hands `text` over as UTF8_STRING to whoever asks, as toolkits do: in one
// piece, or for a large text in parts of kPartBytes by the INCR protocol, each part once the
// reader has taken the one before (or, as a slow program would, one byte a second). Serves on a
// thread of its own until destroyed.
class ClipboardOwner {
public:
    enum class Handover {
        OnePiece,
        InParts,
        StopsAfterFirstPart, // announces the parts and hands over only the first (a hung owner)
        Trickles, // announces parts and hands over one byte of the text every kTrickleSeconds, without end
    };
    static constexpr double kTrickleSeconds = 1;
    static constexpr std::size_t kPartBytes = 4000;

    ClipboardOwner(std::string text, Handover handover);
    ~ClipboardOwner();

    // Whether it took the selection (false: no display).
    bool owns() const { return owns_; }
    // The parts handed over so far, the closing empty one included.
    int partsSent() const { return parts_; }

private:
    void serve();

    const std::string text_;
    const Handover handover_;
    std::atomic<bool> owns_ { false };
    std::atomic<bool> stop_ { false };
    std::atomic<int> parts_ { 0 };
    std::thread thread_;
};

} // namespace cliptest
