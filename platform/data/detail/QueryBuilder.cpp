#include "platform/data/detail/QueryBuilder.h"

#include <map>

#include "platform/data/Object.h"
#include "platform/data/detail/Coercion.h"
#include "platform/data/detail/Connection.h"
#include "platform/data/detail/PredicateNode.h"
#include "platform/data/detail/TextMatch.h"

namespace data::detail {

namespace {

    constexpr std::size_t kMaxParameters = 32000; // SQLite's limit is 32766 bound values

    // A key path resolved against the model: the SQL of its column and what the column holds.
    struct Column {
        std::string sql;
        const Attribute* attribute = nullptr; // an attribute, or
        const Relationship* relationship = nullptr; // a to-one relationship (the row key it holds)

        bool isDecimal() const { return attribute && attribute->type == AttributeType::Decimal; }
        bool isText() const { return attribute && attribute->type == AttributeType::Text; }
        // The column for comparing and sorting: decimals compare by value, not as text.
        std::string comparable() const { return isDecimal() ? sql + " COLLATE tallibo_decimal" : sql; }
    };

    std::string entityError(const Entity& entity, std::string_view keyPath, const std::string& what)
    {
        return "key path '" + std::string(keyPath) + "' of " + entity.name() + ": " + what;
    }

    class Builder {
    public:
        Builder(const Model& model, const Entity& root)
            : model_(model)
            , root_(root)
        {
        }

        // Resolves "account.accountId": a LEFT JOIN per to-one step (shared by equal prefixes).
        base::Status resolve(std::string_view keyPath, Column& column)
        {
            const Entity* entity = &root_;
            std::string alias = "t0";
            std::string prefix;
            std::size_t start = 0;
            while (true) {
                std::size_t dot = keyPath.find('.', start);
                std::string_view key
                    = keyPath.substr(start, dot == std::string_view::npos ? keyPath.npos : dot - start);
                bool last = dot == std::string_view::npos;
                const Attribute* attribute = entity->findAttribute(key);
                const Relationship* relationship = entity->findRelationship(key);
                if (!attribute && !relationship)
                    return base::Status::other(
                        entityError(root_, keyPath, entity->name() + " has no '" + std::string(key) + "'"));
                if (relationship && relationship->isToMany)
                    return base::Status::other(
                        entityError(root_, keyPath, "to-many relationships cannot be used in a fetch"));
                if (last) {
                    column.sql = alias + "." + quoteName(key);
                    column.attribute = attribute;
                    column.relationship = relationship;
                    return {};
                }
                if (!relationship)
                    return base::Status::other(
                        entityError(root_, keyPath, "'" + std::string(key) + "' is not a relationship"));
                prefix += std::string(key) + ".";
                auto& joinAlias = joins_[prefix];
                if (joinAlias.empty()) {
                    joinAlias = std::string("t").append(std::to_string(joins_.size()));
                    joinSql_ += " LEFT JOIN " + quoteName(relationship->destination) + " AS " + joinAlias + " ON "
                        + joinAlias + ".\"_id\" = " + alias + "." + quoteName(key);
                }
                alias = joinAlias;
                entity = model_.entity(relationship->destination);
                start = dot + 1;
            }
        }

        std::string from() const { return quoteName(root_.name()) + " AS t0" + joinSql_; }

        base::Status condition(const PredicateNode& node, std::string& sql)
        {
            switch (node.kind) {
            case PredicateNode::Kind::True:
                sql += "1";
                return {};
            case PredicateNode::Kind::False:
                sql += "0";
                return {};
            case PredicateNode::Kind::Not: {
                // A comparison with null is unknown in SQL; "not unknown" must still be true, as it
                // is in memory.
                sql += "(NOT COALESCE(";
                if (auto status = condition(*node.children.front(), sql); !status)
                    return status;
                sql += ", 0))";
                return {};
            }
            case PredicateNode::Kind::And:
            case PredicateNode::Kind::Or: {
                sql += "(";
                for (std::size_t i = 0; i < node.children.size(); ++i) {
                    if (i > 0)
                        sql += node.kind == PredicateNode::Kind::And ? " AND " : " OR ";
                    if (auto status = condition(*node.children[i], sql); !status)
                        return status;
                }
                sql += ")";
                return {};
            }
            case PredicateNode::Kind::Compare:
                return comparison(node, sql);
            }
            return {};
        }

        std::vector<Value> parameters;

    private:
        std::string parameter(Value value)
        {
            parameters.push_back(std::move(value));
            return "?";
        }

        // A constant in the form that compares with `column`.
        base::Status comparableConstant(
            const Column& column, const Value& constant, std::string_view keyPath, Value& out)
        {
            if (column.relationship) {
                if (constant.isNull()) {
                    out = Value();
                    return {};
                }
                auto object = constant.object();
                if (!object || object->entityName() != column.relationship->destination)
                    return base::Status::other(entityError(root_, keyPath,
                        "compared with " + constant.description() + ", which is not a "
                            + column.relationship->destination));
                out = Value(object->id());
                return {};
            }
            auto value = toComparable(constant, column.attribute->type);
            if (!value)
                return base::Status::other(
                    entityError(root_, keyPath, "cannot be compared with " + constant.description()));
            out = std::move(*value);
            return {};
        }

        base::Status comparison(const PredicateNode& node, std::string& sql)
        {
            const Operand* key = node.left.kind == Operand::Kind::KeyPath ? &node.left : nullptr;
            const Operand* other = &node.right;
            Comparison op = node.comparison;
            if (!key && node.right.kind == Operand::Kind::KeyPath) {
                if (op == Comparison::In)
                    return base::Status::other("'value IN key' is not supported in fetches");
                key = &node.right;
                other = &node.left;
                op = mirrored(op);
            }
            if (!key) {
                // Two constants: the answer is known now.
                sql += evaluateComparison(node.comparison, node.options, node.left.constant, node.right.constant) ? "1"
                                                                                                                  : "0";
                return {};
            }
            Column column;
            if (auto status = resolve(key->keyPath, column); !status)
                return status;
            if (other->kind == Operand::Kind::KeyPath)
                return compareColumns(node, column, sql);
            if (op == Comparison::In)
                return membership(column, key->keyPath, other->constant, sql);
            if (isTextOperator(op) || (node.options && (op == Comparison::Equal || op == Comparison::NotEqual)))
                return textComparison(op, node.options, column, key->keyPath, other->constant, key == &node.left, sql);

            Value constant;
            if (auto status = comparableConstant(column, other->constant, key->keyPath, constant); !status)
                return status;
            if (constant.isNull()) {
                if (op == Comparison::Equal)
                    sql += column.sql + " IS NULL";
                else if (op == Comparison::NotEqual)
                    sql += column.sql + " IS NOT NULL";
                else
                    sql += "0";
                return {};
            }
            sql += column.comparable() + " " + sqlOperator(op) + " " + parameter(std::move(constant));
            return {};
        }

        base::Status compareColumns(const PredicateNode& node, const Column& left, std::string& sql)
        {
            Column right;
            if (auto status = resolve(node.right.keyPath, right); !status)
                return status;
            if (isTextOperator(node.comparison) || node.options) {
                sql += "tallibo_text_match(" + std::to_string(static_cast<int>(textOperator(node.comparison))) + ", "
                    + std::to_string(node.options) + ", " + left.sql + ", " + right.sql + ")";
                if (node.comparison == Comparison::NotEqual)
                    sql = "(NOT " + sql + ")";
                return {};
            }
            if (node.comparison == Comparison::In)
                return base::Status::other("'key IN key' is not supported in fetches");
            std::string op = node.comparison == Comparison::NotEqual ? "IS NOT" : sqlOperator(node.comparison);
            if (node.comparison == Comparison::Equal)
                op = "IS"; // null equals null, as in memory
            sql += left.comparable() + " " + op + " " + right.sql;
            return {};
        }

        base::Status membership(const Column& column, std::string_view keyPath, const Value& constant, std::string& sql)
        {
            Array single;
            const Array* elements = constant.array();
            if (!elements) {
                single.push_back(constant);
                elements = &single;
            }
            if (parameters.size() + elements->size() > kMaxParameters)
                return base::Status::other(entityError(root_, keyPath,
                    "IN list of " + std::to_string(elements->size()) + " values is longer than a fetch can take"));
            std::string list;
            bool matchesNull = false;
            for (const auto& element : *elements) {
                Value value;
                if (auto status = comparableConstant(column, element, keyPath, value); !status)
                    return status;
                if (value.isNull()) {
                    matchesNull = true;
                    continue;
                }
                list += (list.empty() ? "" : ", ") + parameter(std::move(value));
            }
            std::string in = list.empty() ? "0" : column.comparable() + " IN (" + list + ")";
            sql += matchesNull ? "(" + in + " OR " + column.sql + " IS NULL)" : in;
            return {};
        }

        base::Status textComparison(Comparison op, int options, const Column& column, std::string_view keyPath,
            const Value& constant, bool keyOnLeft, std::string& sql)
        {
            if (!column.isText())
                return base::Status::other(entityError(root_, keyPath, "text operators need a text attribute"));
            if (!constant.text()) {
                sql += op == Comparison::NotEqual ? "1" : "0";
                return {};
            }
            std::string left = keyOnLeft ? column.sql : parameter(constant);
            std::string right = keyOnLeft ? parameter(constant) : column.sql;
            std::string call = "tallibo_text_match(" + std::to_string(static_cast<int>(textOperator(op))) + ", "
                + std::to_string(options) + ", " + left + ", " + right + ")";
            sql += op == Comparison::NotEqual ? "(NOT " + call + ")" : call;
            return {};
        }

        static bool isTextOperator(Comparison op)
        {
            return op == Comparison::BeginsWith || op == Comparison::Contains || op == Comparison::EndsWith;
        }

        static TextOperator textOperator(Comparison op)
        {
            switch (op) {
            case Comparison::BeginsWith:
                return TextOperator::BeginsWith;
            case Comparison::Contains:
                return TextOperator::Contains;
            case Comparison::EndsWith:
                return TextOperator::EndsWith;
            default:
                return TextOperator::Equal;
            }
        }

        static Comparison mirrored(Comparison op)
        {
            switch (op) {
            case Comparison::Less:
                return Comparison::Greater;
            case Comparison::LessOrEqual:
                return Comparison::GreaterOrEqual;
            case Comparison::Greater:
                return Comparison::Less;
            case Comparison::GreaterOrEqual:
                return Comparison::LessOrEqual;
            default:
                return op;
            }
        }

        static std::string sqlOperator(Comparison op)
        {
            switch (op) {
            case Comparison::Equal:
                return "=";
            case Comparison::NotEqual:
                return "IS NOT";
            case Comparison::Less:
                return "<";
            case Comparison::LessOrEqual:
                return "<=";
            case Comparison::Greater:
                return ">";
            case Comparison::GreaterOrEqual:
                return ">=";
            default:
                return "=";
            }
        }

        const Model& model_;
        const Entity& root_;
        std::map<std::string, std::string> joins_; // key path prefix "account." to its alias
        std::string joinSql_;
    };

    base::Status rootEntity(const Model& model, const FetchRequest& request, const Entity*& entity)
    {
        entity = model.entity(request.entityName());
        if (!entity)
            return base::Status::other("fetch of unknown entity '" + request.entityName() + "'");
        if (request.predicate() && !request.predicate()->isValid())
            return request.predicate()->status();
        return {};
    }

    // " WHERE ..." (or nothing) for the request's predicate and its lowest row key.
    base::Status whereClause(Builder& builder, const FetchRequest& request, std::string& sql)
    {
        std::string condition;
        if (request.predicate()) {
            if (auto status = builder.condition(*request.predicate()->root(), condition); !status)
                return status;
        }
        if (request.rowKeysAbove()) {
            builder.parameters.emplace_back(*request.rowKeysAbove());
            condition = condition.empty() ? "t0.\"_id\" > ?" : "(" + condition + ") AND t0.\"_id\" > ?";
        }
        if (!condition.empty())
            sql = " WHERE " + condition;
        return {};
    }

    enum class RowKey { None, Ascending, Descending };

    base::Status orderClause(Builder& builder, const FetchRequest& request, RowKey rowKey, std::string& sql)
    {
        std::string order;
        for (const auto& descriptor : request.sortDescriptors()) {
            Column column;
            if (auto status = builder.resolve(descriptor.key, column); !status)
                return status;
            order += (order.empty() ? "" : ", ") + column.comparable() + (descriptor.ascending ? " ASC" : " DESC");
        }
        if (rowKey != RowKey::None)
            order += std::string(order.empty() ? "" : ", ") + "t0.\"_id\""
                + (rowKey == RowKey::Descending ? " DESC" : "");
        if (!order.empty())
            sql = " ORDER BY " + order;
        return {};
    }

    std::string limitClause(const FetchRequest& request)
    {
        return request.fetchLimit() > 0 ? " LIMIT " + std::to_string(request.fetchLimit()) : "";
    }

} // namespace

std::string objectColumns(const Entity& entity)
{
    std::string columns = "t0.\"_id\"";
    for (const auto& attribute : entity.attributes())
        columns += ", t0." + quoteName(attribute.name);
    for (const auto* relationship : entity.toOneRelationships())
        columns += ", t0." + quoteName(relationship->name);
    return columns;
}

base::Status buildObjectQuery(const Model& model, const FetchRequest& request, Query& query)
{
    const Entity* entity = nullptr;
    if (auto status = rootEntity(model, request, entity); !status)
        return status;
    Builder builder(model, *entity);
    std::string where, order;
    if (auto status = whereClause(builder, request, where); !status)
        return status;
    // Ties come in insertion order. After a descending last key, asking SQLite for them newest first
    // and reversing them in memory spares it a second sort of every row: an index on the keys
    // holds them in row key order. Only for plain attributes whose equality reads back exactly,
    // and without a limit, which would cut the run of ties at its other end.
    const auto& sort = request.sortDescriptors();
    bool reverseTies = !sort.empty() && !sort.back().ascending && request.fetchLimit() == 0;
    for (std::size_t i = 0; reverseTies && i < sort.size(); ++i) {
        int index = entity->attributeIndex(sort[i].key);
        const auto type = index < 0 ? AttributeType::Decimal : entity->attributes()[std::size_t(index)].type;
        reverseTies = type == AttributeType::Date || type == AttributeType::Integer || type == AttributeType::Text
            || type == AttributeType::Double || type == AttributeType::Boolean;
        query.tieKeyColumns.push_back(index + 1); // after the row key
        query.tieKeyTypes.push_back(type);
    }
    if (!reverseTies) {
        query.tieKeyColumns.clear();
        query.tieKeyTypes.clear();
    }
    if (auto status = orderClause(builder, request, reverseTies ? RowKey::Descending : RowKey::Ascending, order);
        !status)
        return status;
    query.sql = "SELECT " + objectColumns(*entity) + " FROM " + builder.from() + where + order + limitClause(request);
    query.parameters = std::move(builder.parameters);
    return {};
}

base::Status buildCountQuery(const Model& model, const FetchRequest& request, Query& query)
{
    const Entity* entity = nullptr;
    if (auto status = rootEntity(model, request, entity); !status)
        return status;
    Builder builder(model, *entity);
    std::string where;
    if (auto status = whereClause(builder, request, where); !status)
        return status;
    if (request.fetchLimit() > 0)
        query.sql = "SELECT COUNT(*) FROM (SELECT 1 FROM " + builder.from() + where + limitClause(request) + ")";
    else
        query.sql = "SELECT COUNT(*) FROM " + builder.from() + where;
    query.parameters = std::move(builder.parameters);
    return {};
}

base::Status buildDictionaryQuery(
    const Model& model, const FetchRequest& request, Query& query, std::vector<ResultColumn>& columns)
{
    const Entity* entity = nullptr;
    if (auto status = rootEntity(model, request, entity); !status)
        return status;
    Builder builder(model, *entity);
    std::vector<FetchProperty> properties = request.propertiesToFetch();
    if (properties.empty()) {
        for (const auto& attribute : entity->attributes())
            properties.emplace_back(attribute.name);
    }
    std::string select;
    columns.clear();
    for (const auto& property : properties) {
        if (property.isRowKey) {
            if (!request.propertiesToGroupBy().empty())
                return base::Status::other("a row key cannot be fetched with a group-by");
            select += std::string(select.empty() ? "" : ", ") + "t0.\"_id\"";
            columns.push_back({ property.name, AttributeType::Integer });
            continue;
        }
        if (property.expression && property.expression->function == Expression::Function::Digest) {
            std::string arguments = "t0.\"_id\"";
            for (const auto& keyPath : property.expression->keyPaths) {
                Column column;
                if (auto status = builder.resolve(keyPath, column); !status)
                    return status;
                arguments += ", " + column.sql;
            }
            select += std::string(select.empty() ? "" : ", ") + "tallibo_digest(" + arguments + ")";
            columns.push_back({ property.name, AttributeType::Integer });
            continue;
        }
        const std::string& keyPath = property.expression ? property.expression->keyPath : property.name;
        Column column;
        if (auto status = builder.resolve(keyPath, column); !status)
            return status;
        // A to-one relationship comes as the row key it holds (null when it points nowhere).
        if (!column.attribute && (!column.relationship || property.expression))
            return base::Status::other(
                "dictionary fetches return attributes, to-one relationships and expressions only, not '" + keyPath
                + "'");
        std::string expression = column.sql;
        AttributeType type = column.attribute ? column.attribute->type : AttributeType::Integer;
        if (property.expression && property.expression->function == Expression::Function::Count) {
            expression = "COUNT(" + column.sql + ")";
            type = AttributeType::Integer;
        } else if (property.expression) {
            switch (type) {
            case AttributeType::Decimal:
                expression = "tallibo_decimal_sum(" + column.sql + ")";
                break;
            case AttributeType::Integer:
            case AttributeType::Boolean:
                expression = "COALESCE(SUM(" + column.sql + "), 0)";
                type = AttributeType::Integer;
                break;
            case AttributeType::Double:
                expression = "TOTAL(" + column.sql + ")";
                break;
            default:
                return base::Status::other("sum:(" + keyPath + ") needs a number attribute");
            }
        }
        select += (select.empty() ? "" : ", ") + expression;
        columns.push_back({ property.name, type });
    }
    std::string where, order, group;
    if (auto status = whereClause(builder, request, where); !status)
        return status;
    for (const auto& key : request.propertiesToGroupBy()) {
        Column column;
        if (auto status = builder.resolve(key, column); !status)
            return status;
        group += (group.empty() ? " GROUP BY " : ", ") + column.sql;
    }
    if (auto status = orderClause(builder, request, RowKey::None, order); !status)
        return status;
    query.sql = std::string("SELECT ") + (request.returnsDistinctResults() ? "DISTINCT " : "") + select + " FROM "
        + builder.from() + where + group + order + limitClause(request);
    query.parameters = std::move(builder.parameters);
    return {};
}

} // namespace data::detail
