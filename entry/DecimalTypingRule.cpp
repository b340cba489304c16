#include "entry/DecimalTypingRule.h"

#include "entry/CalcExpression.h"

bool DecimalTypingRule::apply(std::string& text, int tag)
{
    if (tag == kBackspaceTag) {
        if (text.size() < 2)
            text = "0";
        else
            text.pop_back();
        return true;
    }
    if (tag == kPointTag) {
        if (text.find('.') == std::string::npos)
            text += '.';
        return true;
    }
    if (tag < 0 || tag > 9)
        return false;

    auto point = text.find('.');
    if (point != std::string::npos && text.size() - point - 1 >= 2) {
        auto value = CalcExpression::readAmount(text);
        if (value && value->isZero()) {
            text = "0";
            return true;
        }
        return false;
    }
    char digit = static_cast<char>('0' + tag);
    if (text == "0") {
        text = std::string(1, digit);
        return true;
    }
    if (point == std::string::npos) {
        auto integerDigits = text.size() - (!text.empty() && text.front() == '-' ? 1 : 0);
        if (integerDigits >= static_cast<std::size_t>(CalcExpression::kMaxIntegerDigits))
            return false;
    }
    text += digit;
    return true;
}
