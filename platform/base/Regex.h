#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class RegexOptions {
    None,
    CaseInsensitive,
};

// A compiled regular expression in ICU's syntax, for UTF-8 text. Made once, used from any
// thread at the same time.
class Regex {
public:
    // One match: where it is in the searched text, in bytes, and the text of each capture group
    // (group 0 is the whole match; a group that took no part is empty).
    struct Match {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::vector<std::string> groups;
    };

    // std::nullopt when `pattern` is not a valid expression.
    static std::optional<Regex> fromPattern(std::string_view pattern, RegexOptions options = RegexOptions::None);

    Regex(const Regex&);
    Regex& operator=(const Regex&);
    ~Regex();

    const std::string& pattern() const { return pattern_; }

    // True when the whole of `text` matches.
    bool matches(std::string_view text) const;
    // The first match at or after byte `from` of `text`, or std::nullopt. Requires: `from` is at
    // most text.size() and not inside a UTF-8 sequence.
    std::optional<Match> find(std::string_view text, std::size_t from = 0) const;

private:
    struct Compiled;
    Regex(std::string pattern, std::shared_ptr<const Compiled> compiled);

    std::string pattern_;
    std::shared_ptr<const Compiled> compiled_;
};

} // namespace base
