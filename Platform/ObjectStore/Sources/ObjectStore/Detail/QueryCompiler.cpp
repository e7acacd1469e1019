#include <ObjectStore/Detail/QueryCompiler.h>

#include <ObjectStore/Detail/Layout.h>
#include <ObjectStore/Error.h>

#include <cctype>
#include <map>

namespace platform::db::detail {

namespace {

[[noreturn]] void invalid(const std::string& message) {
    throw Error(ErrorCode::invalidQuery, message);
}

enum class TokenKind { identifier, keyArgument, valueArgument, string, number, symbol, end };

struct Token {
    TokenKind kind;
    std::string text;
};

std::vector<Token> tokenize(const std::string& format) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    const auto n = format.size();
    while (i < n) {
        const char c = format[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '%') {
            if (i + 1 >= n) invalid("dangling % in '" + format + "'");
            tokens.push_back({format[i + 1] == 'K' ? TokenKind::keyArgument : TokenKind::valueArgument, {}});
            i += 2;
        } else if (c == '\'' || c == '"') {
            std::string text;
            ++i;
            while (i < n && format[i] != c) {
                if (format[i] == '\\' && i + 1 < n) ++i;
                text += format[i++];
            }
            if (i >= n) invalid("unterminated string in '" + format + "'");
            ++i;
            tokens.push_back({TokenKind::string, text});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < n && std::isdigit(static_cast<unsigned char>(format[i + 1])))) {
            const auto start = i++;
            while (i < n && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.')) ++i;
            tokens.push_back({TokenKind::number, format.substr(start, i - start)});
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@') {
            const auto start = i++;
            while (i < n && (std::isalnum(static_cast<unsigned char>(format[i])) || format[i] == '_' ||
                             format[i] == '.'))
                ++i;
            tokens.push_back({TokenKind::identifier, format.substr(start, i - start)});
        } else {
            static const char* symbols[] = {"==", "!=", "<>",  "<=",   ">=",  "=<", "=>",
                                            "&&", "||", "[c]", "[cd]", "[d]", "=",  "<",
                                            ">",  "!",  "(",   ")",    "{",   "}",  ","};
            bool matched = false;
            for (const char* symbol : symbols) {
                const auto length = std::char_traits<char>::length(symbol);
                if (format.compare(i, length, symbol) == 0) {
                    tokens.push_back({TokenKind::symbol, symbol});
                    i += length;
                    matched = true;
                    break;
                }
            }
            if (!matched) invalid(std::string("unexpected '") + c + "' in '" + format + "'");
        }
    }
    tokens.push_back({TokenKind::end, {}});
    return tokens;
}

std::string upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Resolves key paths against the schema, adding one LEFT JOIN per link followed.
class Joins {
public:
    Joins(const Layout& layout, const Table& root) : layout_(layout), root_(root) {}

    struct Column {
        std::string sql;
        const Property* property;
        const Table* owner;
        std::string ownerAlias;
    };

    Column resolve(const std::string& keyPath) {
        std::vector<std::string> names;
        std::string::size_type start = 0;
        for (auto dot = keyPath.find('.'); dot != std::string::npos; dot = keyPath.find('.', start)) {
            names.emplace_back(keyPath, start, dot - start);
            start = dot + 1;
        }
        names.emplace_back(keyPath, start);

        const Table* table = &root_;
        std::string alias = "t0";
        std::string prefix;
        for (std::size_t i = 0;; ++i) {
            const auto& name = names[i];
            const Property* property = table->schema->property(name);
            if (!property)
                invalid("no property '" + name + "' in " + table->schema->className() + " for key path '" +
                        keyPath + "'");
            if (i + 1 == names.size()) return {alias + "." + quoted(name), property, table, alias};
            if (!property->isLink())
                invalid("key path '" + keyPath + "' goes through '" + name + "', which is not a link");
            prefix = prefix.empty() ? name : prefix + "." + name;
            const Table& target = layout_.table(*property->target());
            auto& joined = aliases_[prefix];
            if (joined.empty()) {
                joined = std::to_string(aliases_.size());
                joined.insert(joined.begin(), 'j');
                classes_.push_back(target.schema->className());
                sql_ += " LEFT JOIN " + target.name + " " + joined + " ON " + joined + "._row = " + alias +
                        "." + quoted(name);
            }
            alias = joined;
            table = &target;
        }
    }

    const std::string& sql() const { return sql_; }
    const std::vector<std::string>& classes() const { return classes_; }
    const Layout& layout() const { return layout_; }

private:
    const Layout& layout_;
    const Table& root_;
    std::map<std::string, std::string> aliases_;
    std::vector<std::string> classes_;
    std::string sql_;
};

class Parser {
public:
    Parser(const Predicate& predicate, std::size_t index, Joins& joins, QueryPlan& plan,
           std::vector<Value>& bindings)
        : predicate_(predicate),
          index_(index),
          tokens_(tokenize(predicate.format())),
          joins_(joins),
          plan_(plan),
          bindings_(bindings) {}

    std::string parse() {
        auto sql = orExpression();
        if (peek().kind != TokenKind::end) fail("unexpected '" + peek().text + "'");
        if (argument_ != predicate_.arguments().size()) fail("more arguments than placeholders");
        return sql;
    }

private:
    // Where a value came from: an argument (or one element of a list argument), or the format.
    struct Source {
        std::optional<std::size_t> argument;
        std::optional<std::size_t> element;
    };
    struct Operand {
        std::optional<Joins::Column> column;
        Value value;
        Source source;
        std::vector<Source> elements;  // of a list written in the format
    };

    const Token& peek() const { return tokens_[position_]; }
    Token next() { return tokens_[position_++]; }
    bool acceptSymbol(const char* symbol) {
        if (peek().kind == TokenKind::symbol && peek().text == symbol) return ++position_, true;
        return false;
    }
    bool acceptWord(const char* word) {
        if (peek().kind == TokenKind::identifier && upper(peek().text) == word) return ++position_, true;
        return false;
    }
    [[noreturn]] void fail(const std::string& message) const {
        invalid(message + " in predicate '" + predicate_.format() + "'");
    }
    const Value& argument() {
        if (argument_ >= predicate_.arguments().size()) fail("too few arguments");
        return predicate_.arguments()[argument_++];
    }
    Source lastArgument() const { return {argument_ - 1, std::nullopt}; }

    std::string orExpression() {
        auto sql = andExpression();
        while (acceptWord("OR") || acceptSymbol("||")) sql = "(" + sql + " OR " + andExpression() + ")";
        return sql;
    }
    std::string andExpression() {
        auto sql = notExpression();
        while (acceptWord("AND") || acceptSymbol("&&")) sql = "(" + sql + " AND " + notExpression() + ")";
        return sql;
    }
    std::string notExpression() {
        if (acceptWord("NOT") || acceptSymbol("!")) return "(NOT " + notExpression() + ")";
        if (acceptSymbol("(")) {
            auto sql = orExpression();
            if (!acceptSymbol(")")) fail("missing )");
            return sql;
        }
        if (acceptWord("TRUEPREDICATE")) return "1";
        if (acceptWord("FALSEPREDICATE")) return "0";
        return comparison();
    }

    static Operand literal(Value value) { return {std::nullopt, std::move(value), {}, {}}; }

    Operand operand() {
        acceptWord("ANY");
        const Token token = next();
        switch (token.kind) {
            case TokenKind::keyArgument: {
                const auto* name = argument().string();
                if (!name) fail("%K needs a key path string");
                return {joins_.resolve(*name), {}, {}, {}};
            }
            case TokenKind::valueArgument: {
                const auto& value = argument();
                return {std::nullopt, value, lastArgument(), {}};
            }
            case TokenKind::string:
                return literal(token.text);
            case TokenKind::number:
                if (token.text.find('.') != std::string::npos) return literal(std::stod(token.text));
                return literal(static_cast<std::int64_t>(std::stoll(token.text)));
            case TokenKind::identifier: {
                const auto word = upper(token.text);
                if (word == "TRUE" || word == "YES") return literal(true);
                if (word == "FALSE" || word == "NO") return literal(false);
                if (word == "NIL" || word == "NULL") return literal(Value());
                return {joins_.resolve(token.text), {}, {}, {}};
            }
            case TokenKind::symbol:
                if (token.text == "{") {
                    Value::List values;
                    std::vector<Source> sources;
                    while (!acceptSymbol("}")) {
                        if (!values.empty() && !acceptSymbol(",")) fail("missing , in {}");
                        auto element = operand();
                        if (element.column) fail("a key path inside {}");
                        values.push_back(std::move(element.value));
                        sources.push_back(element.source);
                    }
                    return {std::nullopt, std::move(values), {}, std::move(sources)};
                }
                [[fallthrough]];
            default:
                fail("expected a key path or a value");
        }
    }

    std::string bind(const Value& value, const Source& source) {
        QueryPlan::Binding binding;
        binding.predicate = index_;
        binding.argument = source.argument;
        binding.element = source.element;
        if (!source.argument) binding.literal = value;
        plan_.bindings.push_back(std::move(binding));
        bindings_.push_back(value);
        return "?";
    }
    static Source elementSource(const Operand& list, std::size_t i) {
        if (!list.elements.empty()) return list.elements[i];
        return {list.source.argument, i};
    }

    std::string comparison() {
        auto left = operand();
        std::string op;
        const Token token = next();
        if (token.kind == TokenKind::symbol)
            op = token.text;
        else if (token.kind == TokenKind::identifier)
            op = upper(token.text);
        else
            fail("expected an operator");
        if (op == "=<") op = "<=";
        if (op == "=>") op = ">=";
        bool caseInsensitive = false;
        if (acceptSymbol("[c]") || acceptSymbol("[cd]"))
            caseInsensitive = true;
        else
            acceptSymbol("[d]");
        auto right = operand();

        if (!left.column && right.column && op != "IN" && op != "BEGINSWITH" && op != "ENDSWITH" &&
            op != "CONTAINS") {
            static const std::map<std::string, std::string> flipped = {
                {"<", ">"}, {">", "<"}, {"<=", ">="}, {">=", "<="}};
            if (const auto it = flipped.find(op); it != flipped.end()) op = it->second;
            std::swap(left, right);
        }
        if (!left.column) fail("a comparison needs a key path");
        const auto& column = *left.column;

        if (column.property->isList()) return listComparison(column, op, right);

        const std::string lhs = caseInsensitive ? "lower(" + column.sql + ")" : column.sql;
        std::string rhs;
        if (right.column) {
            rhs = caseInsensitive ? "lower(" + right.column->sql + ")" : right.column->sql;
        } else if (op == "IN") {
            const auto* values = right.value.list();
            if (!values) fail("IN needs a list of values");
            if (values->empty()) return "0";
            rhs = "(";
            for (std::size_t i = 0; i < values->size(); ++i)
                rhs += (i ? ", " : "") + bind((*values)[i], elementSource(right, i));
            rhs += ")";
            return lhs + " IN " + rhs;
        } else {
            rhs = bind(right.value, right.source);
            if (caseInsensitive) rhs = "lower(" + rhs + ")";
        }

        // "=" with a value, so the planner can use indices and joins; "IS" for nil and columns.
        if (op == "=" || op == "==")
            return "(" + lhs + (right.column || right.value.isNull() ? " IS " : " = ") + rhs + ")";
        if (op == "!=" || op == "<>") return "(" + lhs + " IS NOT " + rhs + ")";
        if (op == "<" || op == "<=" || op == ">" || op == ">=") return "(" + lhs + " " + op + " " + rhs + ")";
        if (op == "IN") return "(" + lhs + " IN (" + rhs + "))";
        if (op == "BEGINSWITH") return "(instr(" + lhs + ", " + rhs + ") = 1)";
        if (op == "CONTAINS") return "(instr(" + lhs + ", " + rhs + ") > 0)";
        if (op == "ENDSWITH") {
            // The argument is used three times; bind it again each time.
            const auto again = [&] {
                if (right.column) return rhs;
                const auto placeholder = bind(right.value, right.source);
                return caseInsensitive ? "lower(" + placeholder + ")" : placeholder;
            };
            const auto length = again();
            const auto suffix = again();
            return "(length(" + rhs + ") = 0 OR substr(" + lhs + ", -length(" + length + ")) IS " + suffix +
                   ")";
        }
        fail("unknown operator '" + op + "'");
    }

    // A list compared with an object: whether the list holds it.
    std::string listComparison(const Joins::Column& column, const std::string& op, const Operand& right) {
        if (right.column || (op != "=" && op != "==" && op != "CONTAINS"))
            fail("a list can only be compared with = to an object");
        const auto& table = *column.owner;
        std::string listName;
        for (const auto& list : table.lists)
            if (list.property == column.property) listName = list.name;
        return "(EXISTS (SELECT 1 FROM " + listName + " l WHERE l.owner = " + column.ownerAlias +
               "._row AND l.target = " + bind(right.value, right.source) + "))";
    }

    const Predicate& predicate_;
    std::size_t index_;
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    std::size_t argument_ = 0;
    Joins& joins_;
    QueryPlan& plan_;
    std::vector<Value>& bindings_;
};

}  // namespace

// Which placeholders of a format take a key path (%K) rather than a value, in order.
std::vector<bool> keyPlaceholders(const std::string& format) {
    std::vector<bool> result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            for (++i; i < format.size() && format[i] != c; ++i)
                if (format[i] == '\\') ++i;
        } else if (c == '%' && i + 1 < format.size()) {
            result.push_back(format[++i] == 'K');
        }
    }
    return result;
}

// What makes two queries compile to the same SQL: everything but the values of value arguments,
// of which only a list's length and whether it is nil count.
std::string shapeOf(const Table& table, const std::vector<Predicate>& predicates,
                    const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit) {
    std::string key = table.name;
    for (const auto& predicate : predicates) {
        key += '\x1f';
        key += predicate.format();
        const auto keys = keyPlaceholders(predicate.format());
        for (std::size_t i = 0; i < predicate.arguments().size(); ++i) {
            const auto& argument = predicate.arguments()[i];
            key += '\x1e';
            if (i < keys.size() && keys[i]) {
                key += 'K';
                if (const auto* path = argument.string()) key += *path;
            } else if (const auto* list = argument.list()) {
                key += 'L' + std::to_string(list->size());
            } else {
                key += argument.isNull() ? 'N' : 'V';
            }
        }
    }
    key += '\x1d';
    for (const auto& descriptor : sort) key += descriptor.keyPath + (descriptor.ascending ? "+" : "-");
    if (limit) key += '#' + std::to_string(*limit);
    return key;
}

CompiledQuery compileQuery(const Layout& layout, const Table& table, const std::vector<Predicate>& predicates,
                           const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit) {
    Joins joins(layout, table);
    auto plan = std::make_shared<QueryPlan>();
    CompiledQuery query;
    std::string where;
    for (std::size_t i = 0; i < predicates.size(); ++i) {
        if (predicates[i].isEmpty()) continue;
        where += (where.empty() ? " WHERE " : " AND ") +
                 Parser(predicates[i], i, joins, *plan, query.bindings).parse();
    }
    std::string order = " ORDER BY ";
    std::string keys;
    for (const auto& descriptor : sort) {
        const auto column = joins.resolve(descriptor.keyPath);
        if (column.property->isList()) invalid("cannot sort by the list '" + descriptor.keyPath + "'");
        order += column.sql + (descriptor.ascending ? " ASC, " : " DESC, ");
        keys += ", " + column.sql;
        plan->ascending.push_back(descriptor.ascending);
    }
    order += "t0._row";
    const auto from = " FROM " + table.name + " t0" + joins.sql();
    const auto bound = limit ? " LIMIT " + std::to_string(*limit) : std::string();
    plan->sql = "SELECT t0._row" + from + where + order + bound;
    plan->keyedSql = "SELECT t0._row" + keys + from + where + order + bound;
    plan->changedSql = "SELECT t0._row" + keys + from + (where.empty() ? " WHERE " : where + " AND ") +
                       "t0._row IN (SELECT value FROM json_each(?))";
    plan->classes = joins.classes();
    plan->classes.push_back(table.schema->className());
    plan->limit = limit;
    query.plan = std::move(plan);
    return query;
}

CompiledQuery QueryCache::compile(const Layout& layout, const Table& table,
                                  const std::vector<Predicate>& predicates,
                                  const std::vector<SortDescriptor>& sort, std::optional<std::size_t> limit) {
    auto key = shapeOf(table, predicates, sort, limit);
    const auto it = plans_.find(key);
    if (it == plans_.end()) {
        auto query = compileQuery(layout, table, predicates, sort, limit);
        // Queries built from lists of every length would grow the cache without end.
        if (plans_.size() >= 512) plans_.clear();
        plans_.emplace(std::move(key), query.plan);
        return query;
    }
    CompiledQuery query{it->second, {}};
    query.bindings.reserve(query.plan->bindings.size());
    for (const auto& binding : query.plan->bindings) {
        if (!binding.argument) {
            query.bindings.push_back(binding.literal);
            continue;
        }
        const auto& argument = predicates[binding.predicate].arguments()[*binding.argument];
        query.bindings.push_back(binding.element ? (*argument.list())[*binding.element] : argument);
    }
    return query;
}

}  // namespace platform::db::detail
