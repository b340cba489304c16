#include "platform/data/FetchRequest.h"

namespace data {

std::optional<Expression> Expression::format(std::string_view text)
{
    auto parse = [&](std::string_view prefix, Function function) -> std::optional<Expression> {
        if (!text.starts_with(prefix) || !text.ends_with(")"))
            return std::nullopt;
        std::string_view keyPath = text.substr(prefix.size(), text.size() - prefix.size() - 1);
        if (keyPath.empty() || keyPath.find_first_of("() ,") != std::string_view::npos)
            return std::nullopt;
        return Expression { function, std::string(keyPath), {} };
    };
    if (auto sum = parse("sum:(", Function::Sum))
        return sum;
    return parse("count:(", Function::Count);
}

FetchRequest::FetchRequest(std::string entityName)
    : entityName_(std::move(entityName))
{
}

std::shared_ptr<FetchRequest> FetchRequest::make(std::string entityName)
{
    return std::make_shared<FetchRequest>(std::move(entityName));
}

} // namespace data
