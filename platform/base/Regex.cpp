#include "platform/base/Regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

namespace base {

namespace {

    // A matcher over UTF-8 text read in place, so that positions are byte offsets. The text must
    // outlive it; the matcher goes before the text it reads.
    class Utf8Matching {
    public:
        Utf8Matching(const icu::RegexPattern& pattern, std::string_view text)
        {
            UErrorCode status = U_ZERO_ERROR;
            text_ = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
            if (U_FAILURE(status))
                return;
            matcher_.reset(pattern.matcher(status));
            if (U_FAILURE(status)) {
                matcher_.reset();
                return;
            }
            matcher_->reset(text_);
        }
        ~Utf8Matching()
        {
            matcher_.reset();
            if (text_)
                utext_close(text_);
        }
        Utf8Matching(const Utf8Matching&) = delete;
        Utf8Matching& operator=(const Utf8Matching&) = delete;

        icu::RegexMatcher* matcher() const { return matcher_.get(); }

    private:
        UText* text_ = nullptr;
        std::unique_ptr<icu::RegexMatcher> matcher_;
    };

} // namespace

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string pattern, std::shared_ptr<const Compiled> compiled)
    : pattern_(std::move(pattern))
    , compiled_(std::move(compiled))
{
}

Regex::Regex(const Regex&) = default;
Regex& Regex::operator=(const Regex&) = default;
Regex::~Regex() = default;

std::optional<Regex> Regex::fromPattern(std::string_view pattern, RegexOptions options)
{
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), int32_t(pattern.size())));
    uint32_t flags = options == RegexOptions::CaseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    UParseError parseError;
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern.reset(icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status) || !compiled->pattern)
        return std::nullopt;
    return Regex(std::string(pattern), std::move(compiled));
}

bool Regex::matches(std::string_view text) const
{
    Utf8Matching matching(*compiled_->pattern, text);
    if (!matching.matcher())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    bool matched = matching.matcher()->matches(status);
    return U_SUCCESS(status) && matched;
}

std::optional<Regex::Match> Regex::find(std::string_view text, std::size_t from) const
{
    if (from > text.size())
        return std::nullopt;
    Utf8Matching matching(*compiled_->pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->find(int64_t(from), status) || U_FAILURE(status))
        return std::nullopt;

    Match match;
    int64_t start = matcher->start64(status);
    int64_t end = matcher->end64(0, status);
    if (U_FAILURE(status))
        return std::nullopt;
    match.offset = std::size_t(start);
    match.length = std::size_t(end - start);
    for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
        int64_t groupStart = matcher->start64(group, status);
        int64_t groupEnd = matcher->end64(group, status);
        if (U_FAILURE(status) || groupStart < 0)
            match.groups.emplace_back();
        else
            match.groups.emplace_back(text.substr(std::size_t(groupStart), std::size_t(groupEnd - groupStart)));
    }
    return match;
}

} // namespace base
