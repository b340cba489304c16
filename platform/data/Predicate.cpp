#include "platform/data/Predicate.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/data/Object.h"
#include "platform/data/detail/Coercion.h"
#include "platform/data/detail/PredicateNode.h"
#include "platform/data/detail/TextMatch.h"

namespace data {

using detail::Comparison;
using detail::Operand;
using detail::PredicateNode;
using NodePtr = std::shared_ptr<const PredicateNode>;

namespace {

    // MARK: Tokens

    struct Token {
        enum class Kind { End, Word, Number, Text, Argument, Symbol };
        Kind kind = Kind::End;
        std::string text; // the word, the symbol, or the decoded text literal
        std::size_t offset = 0;
    };

    bool isWordStart(char c)
    {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    }
    bool isWordChar(char c)
    {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
    }

    class Tokenizer {
    public:
        explicit Tokenizer(std::string_view text)
            : text_(text)
        {
        }

        // Fills `tokens`; on a character it cannot read, answers the error text.
        std::optional<std::string> run(std::vector<Token>& tokens)
        {
            while (true) {
                while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_])))
                    ++position_;
                Token token;
                token.offset = position_;
                if (position_ >= text_.size()) {
                    tokens.push_back(token);
                    return std::nullopt;
                }
                char c = text_[position_];
                if (isWordStart(c)) {
                    token.kind = Token::Kind::Word;
                    while (position_ < text_.size() && isWordChar(text_[position_]))
                        token.text += text_[position_++];
                } else if (std::isdigit(static_cast<unsigned char>(c))
                    || (c == '-' && position_ + 1 < text_.size()
                        && std::isdigit(static_cast<unsigned char>(text_[position_ + 1])))) {
                    token.kind = Token::Kind::Number;
                    token.text += text_[position_++];
                    while (position_ < text_.size()
                        && (std::isdigit(static_cast<unsigned char>(text_[position_])) || text_[position_] == '.'))
                        token.text += text_[position_++];
                } else if (c == '\'' || c == '"') {
                    token.kind = Token::Kind::Text;
                    if (auto error = readQuoted(c, token.text))
                        return error;
                } else if (text_.substr(position_, 2) == "%@") {
                    token.kind = Token::Kind::Argument;
                    position_ += 2;
                } else if (auto symbol = readSymbol()) {
                    token.kind = Token::Kind::Symbol;
                    token.text = *symbol;
                } else {
                    return "unexpected character '" + std::string(1, c) + "' at offset " + std::to_string(position_);
                }
                tokens.push_back(token);
            }
        }

    private:
        std::optional<std::string> readQuoted(char quote, std::string& out)
        {
            std::size_t start = position_++;
            while (position_ < text_.size()) {
                char c = text_[position_++];
                if (c == quote)
                    return std::nullopt;
                if (c == '\\' && position_ < text_.size()) {
                    char escaped = text_[position_++];
                    out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                    continue;
                }
                out += c;
            }
            return "unterminated text starting at offset " + std::to_string(start);
        }

        std::optional<std::string> readSymbol()
        {
            static const char* const kSymbols[] = { "==", "!=", "<>", "<=", ">=", "=<", "=>", "&&", "||", "=", "<", ">",
                "!", "(", ")", "{", "}", ",", "[", "]" };
            for (const char* symbol : kSymbols) {
                std::string_view candidate(symbol);
                if (text_.substr(position_, candidate.size()) == candidate) {
                    position_ += candidate.size();
                    return std::string(candidate);
                }
            }
            return std::nullopt;
        }

        std::string_view text_;
        std::size_t position_ = 0;
    };

    std::string upper(std::string_view text)
    {
        std::string result(text);
        for (char& c : result)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return result;
    }

    bool isReservedWord(const std::string& word)
    {
        static const char* const kReserved[] = { "AND", "OR", "NOT", "IN", "BEGINSWITH", "CONTAINS", "ENDSWITH", "YES",
            "NO", "TRUE", "FALSE", "NIL", "NULL", "TRUEPREDICATE", "FALSEPREDICATE", "LIKE", "MATCHES", "ANY", "ALL",
            "SOME", "NONE", "BETWEEN", "SUBQUERY" };
        std::string word_ = upper(word);
        for (const char* reserved : kReserved) {
            if (word_ == reserved)
                return true;
        }
        return false;
    }

    // MARK: Parser

    // Recursive descent over the tokens:
    //   or      := and { ("OR" | "||") and }
    //   and     := not { ("AND" | "&&") not }
    //   not     := ("NOT" | "!") not | primary
    //   primary := "(" or ")" | "TRUEPREDICATE" | "FALSEPREDICATE" | operand operator [options] operand
    class Parser {
    public:
        Parser(std::vector<Token> tokens, const Array& arguments)
            : tokens_(std::move(tokens))
            , arguments_(arguments)
        {
        }

        NodePtr parse()
        {
            auto root = parseOr();
            if (root && current().kind != Token::Kind::End)
                fail("unexpected '" + describe(current()) + "'");
            if (root && usedArguments_ != arguments_.size())
                fail("the format has " + std::to_string(usedArguments_) + " %@ but " + std::to_string(arguments_.size())
                    + " arguments were given");
            return error_.empty() ? root : nullptr;
        }

        const std::string& error() const { return error_; }

    private:
        const Token& current() const { return tokens_[index_]; }
        void advance()
        {
            if (index_ + 1 < tokens_.size())
                ++index_;
        }
        bool isWord(const char* word) const
        {
            return current().kind == Token::Kind::Word && upper(current().text) == word;
        }
        bool isSymbol(const char* symbol) const
        {
            return current().kind == Token::Kind::Symbol && current().text == symbol;
        }

        static std::string describe(const Token& token)
        {
            switch (token.kind) {
            case Token::Kind::End:
                return "end of format";
            case Token::Kind::Argument:
                return "%@";
            case Token::Kind::Text:
                return "'" + token.text + "'";
            default:
                return token.text;
            }
        }

        NodePtr fail(const std::string& message)
        {
            if (error_.empty())
                error_ = message + " at offset " + std::to_string(current().offset);
            return nullptr;
        }

        NodePtr combine(PredicateNode::Kind kind, NodePtr (Parser::*next)(), const char* word, const char* symbol)
        {
            auto first = (this->*next)();
            if (!first)
                return nullptr;
            if (!isWord(word) && !isSymbol(symbol))
                return first;
            auto node = std::make_shared<PredicateNode>();
            node->kind = kind;
            node->children.push_back(first);
            while (isWord(word) || isSymbol(symbol)) {
                advance();
                auto child = (this->*next)();
                if (!child)
                    return nullptr;
                node->children.push_back(child);
            }
            return node;
        }

        NodePtr parseOr() { return combine(PredicateNode::Kind::Or, &Parser::parseAnd, "OR", "||"); }
        NodePtr parseAnd() { return combine(PredicateNode::Kind::And, &Parser::parseNot, "AND", "&&"); }

        // One level of nesting (a parenthesis, a NOT, a list) for as long as it lives; the parser
        // recurses once per level, so levels past kMaxDepth are refused rather than risk the stack.
        class Nesting {
        public:
            explicit Nesting(int& depth)
                : depth_(depth)
            {
                ++depth_;
            }
            ~Nesting() { --depth_; }
            Nesting(const Nesting&) = delete;
            Nesting& operator=(const Nesting&) = delete;
            bool isTooDeep() const { return depth_ > kMaxDepth; }

        private:
            int& depth_;
        };

        NodePtr parseNot()
        {
            if (!isWord("NOT") && !isSymbol("!"))
                return parsePrimary();
            Nesting nesting(depth_);
            if (nesting.isTooDeep())
                return fail("the format nests too deeply");
            advance();
            auto child = parseNot();
            if (!child)
                return nullptr;
            auto node = std::make_shared<PredicateNode>();
            node->kind = PredicateNode::Kind::Not;
            node->children.push_back(child);
            return node;
        }

        NodePtr parsePrimary()
        {
            Nesting nesting(depth_);
            if (nesting.isTooDeep())
                return fail("the format nests too deeply");

            if (isSymbol("(")) {
                advance();
                auto inner = parseOr();
                if (!inner)
                    return nullptr;
                if (!isSymbol(")"))
                    return fail("expected ')' but found '" + describe(current()) + "'");
                advance();
                return inner;
            }
            if (isWord("TRUEPREDICATE") || isWord("FALSEPREDICATE")) {
                auto node = std::make_shared<PredicateNode>();
                node->kind = isWord("TRUEPREDICATE") ? PredicateNode::Kind::True : PredicateNode::Kind::False;
                advance();
                return node;
            }
            return parseComparison();
        }

        NodePtr parseComparison()
        {
            auto node = std::make_shared<PredicateNode>();
            node->kind = PredicateNode::Kind::Compare;
            if (!parseOperand(node->left, false))
                return nullptr;
            if (!parseOperator(*node))
                return nullptr;
            if (!parseOptions(*node))
                return nullptr;
            if (!parseOperand(node->right, node->comparison == Comparison::In))
                return nullptr;
            return node;
        }

        bool parseOperator(PredicateNode& node)
        {
            static const std::pair<const char*, Comparison> kSymbols[]
                = { { "==", Comparison::Equal }, { "=", Comparison::Equal }, { "!=", Comparison::NotEqual },
                      { "<>", Comparison::NotEqual }, { "<", Comparison::Less }, { "<=", Comparison::LessOrEqual },
                      { "=<", Comparison::LessOrEqual }, { ">", Comparison::Greater },
                      { ">=", Comparison::GreaterOrEqual }, { "=>", Comparison::GreaterOrEqual } };
            static const std::pair<const char*, Comparison> kWords[]
                = { { "IN", Comparison::In }, { "BEGINSWITH", Comparison::BeginsWith },
                      { "CONTAINS", Comparison::Contains }, { "ENDSWITH", Comparison::EndsWith } };
            for (const auto& [symbol, comparison] : kSymbols) {
                if (isSymbol(symbol)) {
                    node.comparison = comparison;
                    advance();
                    return true;
                }
            }
            for (const auto& [word, comparison] : kWords) {
                if (isWord(word)) {
                    node.comparison = comparison;
                    advance();
                    return true;
                }
            }
            fail("expected a comparison operator but found '" + describe(current()) + "'");
            return false;
        }

        // "[c]", "[d]", "[cd]" after the operator.
        bool parseOptions(PredicateNode& node)
        {
            if (!isSymbol("["))
                return true;
            advance();
            if (current().kind != Token::Kind::Word) {
                fail("expected c, d or cd inside [ ]");
                return false;
            }
            for (char c : current().text) {
                char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower == 'c')
                    node.options |= detail::kCaseInsensitive;
                else if (lower == 'd')
                    node.options |= detail::kDiacriticInsensitive;
                else {
                    fail("unknown option '" + current().text + "'; expected c, d or cd");
                    return false;
                }
            }
            advance();
            if (!isSymbol("]")) {
                fail("expected ']'");
                return false;
            }
            advance();
            if (node.comparison == Comparison::In) {
                fail("IN takes no [c] or [d] options");
                return false;
            }
            return true;
        }

        bool parseOperand(Operand& operand, bool listAllowed)
        {
            const Token& token = current();
            switch (token.kind) {
            case Token::Kind::Argument:
                if (usedArguments_ >= arguments_.size()) {
                    fail("more %@ than arguments");
                    return false;
                }
                operand.constant = arguments_[usedArguments_++];
                advance();
                return true;
            case Token::Kind::Text:
                operand.constant = token.text;
                advance();
                return true;
            case Token::Kind::Number:
                if (!parseNumber(token.text, operand.constant)) {
                    fail("'" + token.text + "' is not a number");
                    return false;
                }
                advance();
                return true;
            case Token::Kind::Word:
                return parseWordOperand(operand);
            case Token::Kind::Symbol:
                if (isSymbol("{") || (listAllowed && isSymbol("(")))
                    return parseList(operand);
                break;
            case Token::Kind::End:
                break;
            }
            fail("expected a key, a value or %@ but found '" + describe(token) + "'");
            return false;
        }

        bool parseWordOperand(Operand& operand)
        {
            std::string word = upper(current().text);
            if (word == "YES" || word == "TRUE" || word == "NO" || word == "FALSE") {
                operand.constant = (word == "YES" || word == "TRUE");
            } else if (word == "NIL" || word == "NULL") {
                operand.constant = Value();
            } else if (isReservedWord(current().text)) {
                fail("expected a key, a value or %@ but found '" + current().text + "'");
                return false;
            } else {
                const std::string& path = current().text;
                if (path.front() == '.' || path.back() == '.' || path.find("..") != std::string::npos) {
                    fail("'" + path + "' is not a key path");
                    return false;
                }
                operand.kind = Operand::Kind::KeyPath;
                operand.keyPath = path;
            }
            advance();
            return true;
        }

        // "{a, b}" anywhere a value may stand; "(a, b)" or "(%@)" after IN. A list whose only element
        // is an array argument is that array: "name IN (%@)" with an array of names.
        bool parseList(Operand& operand)
        {
            Nesting nesting(depth_);
            if (nesting.isTooDeep()) {
                fail("the format nests too deeply");
                return false;
            }
            std::string closing = isSymbol("{") ? "}" : ")";
            advance();
            Array elements;
            while (!isSymbol(closing.c_str())) {
                Operand element;
                if (!parseOperand(element, false))
                    return false;
                if (element.kind == Operand::Kind::KeyPath) {
                    fail("a list may hold only values");
                    return false;
                }
                elements.push_back(std::move(element.constant));
                if (isSymbol(","))
                    advance();
                else if (!isSymbol(closing.c_str())) {
                    fail("expected ',' or '" + closing + "' but found '" + describe(current()) + "'");
                    return false;
                }
            }
            advance();
            if (elements.size() == 1 && elements.front().array())
                operand.constant = elements.front();
            else
                operand.constant = std::move(elements);
            return true;
        }

        static bool parseNumber(const std::string& text, Value& out)
        {
            if (text.find('.') == std::string::npos) {
                std::int64_t value = 0;
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (error != std::errc() || end != text.data() + text.size())
                    return false;
                out = value;
                return true;
            }
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            if (end != text.c_str() + text.size() || !std::isfinite(value))
                return false;
            out = value;
            return true;
        }

        static constexpr int kMaxDepth = 200;

        std::vector<Token> tokens_;
        const Array& arguments_;
        std::size_t index_ = 0;
        std::size_t usedArguments_ = 0;
        int depth_ = 0;
        std::string error_;
    };

    // MARK: Evaluation

    bool evaluateNode(const PredicateNode& node, const std::function<Value(std::string_view)>& valueForKeyPath)
    {
        switch (node.kind) {
        case PredicateNode::Kind::True:
            return true;
        case PredicateNode::Kind::False:
            return false;
        case PredicateNode::Kind::Not:
            return !evaluateNode(*node.children.front(), valueForKeyPath);
        case PredicateNode::Kind::And:
            for (const auto& child : node.children) {
                if (!evaluateNode(*child, valueForKeyPath))
                    return false;
            }
            return true;
        case PredicateNode::Kind::Or:
            for (const auto& child : node.children) {
                if (evaluateNode(*child, valueForKeyPath))
                    return true;
            }
            return false;
        case PredicateNode::Kind::Compare: {
            auto resolve = [&](const Operand& operand) {
                return operand.kind == Operand::Kind::KeyPath ? valueForKeyPath(operand.keyPath) : operand.constant;
            };
            return detail::evaluateComparison(node.comparison, node.options, resolve(node.left), resolve(node.right));
        }
        }
        return false;
    }

} // namespace

// MARK: Comparing values

namespace detail {

    namespace {

        bool isNumber(const Value& value)
        {
            auto type = value.type();
            return type == Value::Type::Integer || type == Value::Type::Double || type == Value::Type::Boolean
                || type == Value::Type::Decimal;
        }

        double asDouble(const Value& value)
        {
            if (auto* integer = value.integer())
                return static_cast<double>(*integer);
            if (auto* boolean = value.boolean())
                return *boolean ? 1 : 0;
            if (auto* real = value.real())
                return *real;
            return 0;
        }

        template <typename T> int order(const T& a, const T& b)
        {
            return a < b ? -1 : (b < a ? 1 : 0);
        }

    } // namespace

    std::optional<int> compareValues(const Value& a, const Value& b)
    {
        if (isNumber(a) && isNumber(b)) {
            if (a.type() == Value::Type::Decimal || b.type() == Value::Type::Decimal) {
                auto left = decimalOf(a);
                auto right = decimalOf(b);
                if (!left || !right)
                    return std::nullopt;
                return order(*left, *right);
            }
            if (a.type() == Value::Type::Double || b.type() == Value::Type::Double)
                return order(asDouble(a), asDouble(b));
            auto integerOf = [](const Value& value) -> std::int64_t {
                return value.integer() ? *value.integer() : (*value.boolean() ? 1 : 0);
            };
            return order(integerOf(a), integerOf(b));
        }
        if (a.date() && b.date())
            return order(a.date()->timeIntervalSince1970(), b.date()->timeIntervalSince1970());
        if (a.text() && b.text()) {
            int result = a.text()->compare(*b.text());
            return result < 0 ? -1 : (result > 0 ? 1 : 0);
        }
        return std::nullopt;
    }

    bool valuesEqual(const Value& a, const Value& b)
    {
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        if (a.object() || b.object())
            return a.object() == b.object();
        if (a.bytes() && b.bytes())
            return *a.bytes() == *b.bytes();
        auto order = compareValues(a, b);
        return order && *order == 0;
    }

    bool evaluateComparison(Comparison comparison, int options, const Value& left, const Value& right)
    {
        auto textMatch = [&](TextOperator op) {
            return left.text() && right.text() && matchText(op, options, *left.text(), *right.text());
        };
        switch (comparison) {
        case Comparison::Equal:
            return options && left.text() && right.text() ? textMatch(TextOperator::Equal) : valuesEqual(left, right);
        case Comparison::NotEqual:
            return options && left.text() && right.text() ? !textMatch(TextOperator::Equal) : !valuesEqual(left, right);
        case Comparison::Less:
        case Comparison::LessOrEqual:
        case Comparison::Greater:
        case Comparison::GreaterOrEqual: {
            auto order = compareValues(left, right);
            if (!order)
                return false;
            if (comparison == Comparison::Less)
                return *order < 0;
            if (comparison == Comparison::LessOrEqual)
                return *order <= 0;
            if (comparison == Comparison::Greater)
                return *order > 0;
            return *order >= 0;
        }
        case Comparison::In: {
            if (auto* elements = right.array()) {
                for (const auto& element : *elements) {
                    if (valuesEqual(left, element))
                        return true;
                }
                return false;
            }
            return valuesEqual(left, right);
        }
        case Comparison::BeginsWith:
            return textMatch(TextOperator::BeginsWith);
        case Comparison::Contains:
            return textMatch(TextOperator::Contains);
        case Comparison::EndsWith:
            return textMatch(TextOperator::EndsWith);
        }
        return false;
    }

} // namespace detail

// MARK: Predicate

Predicate Predicate::format(std::string_view format, Array arguments)
{
    Predicate predicate;
    predicate.format_ = std::string(format);
    std::vector<Token> tokens;
    if (auto error = Tokenizer(format).run(tokens)) {
        predicate.error_ = "bad predicate \"" + predicate.format_ + "\": " + *error;
        return predicate;
    }
    Parser parser(std::move(tokens), arguments);
    predicate.root_ = parser.parse();
    if (!predicate.root_)
        predicate.error_ = "bad predicate \"" + predicate.format_ + "\": " + parser.error();
    return predicate;
}

base::Status Predicate::status() const
{
    return isValid() ? base::Status::ok() : base::Status::other(error_);
}

bool Predicate::evaluate(const std::function<Value(std::string_view)>& valueForKeyPath) const
{
    return root_ && evaluateNode(*root_, valueForKeyPath);
}

bool Predicate::evaluate(const Object& object) const
{
    return evaluate([&](std::string_view keyPath) { return object.valueForKeyPath(keyPath); });
}

bool Predicate::evaluate(const Dictionary& record) const
{
    return evaluate([&](std::string_view keyPath) {
        auto found = record.find(keyPath);
        return found == record.end() ? Value() : found->second;
    });
}

} // namespace data
