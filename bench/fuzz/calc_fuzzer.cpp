// Feeds any text to the calculator keypad's expression reader and to the plain-amount reader, and
// checks what they give: a result is rounded to cents, within the typed digits, never negative
// zero, and its canonical text reads back to the same value. A broken promise aborts, so the
// fuzzer keeps the input that shows it.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "entry/CalcExpression.h"

namespace {

void require(bool promise)
{
    if (!promise)
        std::abort();
}

void checkResult(const base::Decimal& value)
{
    require(!value.isOverflow());
    require(value == value.rounded(2, base::RoundingMode::HalfEven));
    require(CalcExpression::integerDigits(value) <= CalcExpression::kMaxIntegerDigits);
    auto text = CalcExpression::text(value);
    require(text != "-0");
    require(CalcExpression::readAmount(text) == value);
    require(CalcExpression::evaluate(text) == value);
    require(CalcExpression::readAmount(CalcExpression::fixedTwoPlaces(value)) == value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto value = CalcExpression::evaluate(text))
        checkResult(*value);
    if (auto amount = CalcExpression::readAmount(text)) {
        require(!amount->isOverflow());
        require(CalcExpression::text(*amount) != "-0");
    }
    return 0;
}
