#include <ObjectStore/Detail/Layout.h>

#include <ObjectStore/Configuration.h>
#include <ObjectStore/Error.h>

#include <algorithm>

namespace platform::db::detail {

namespace {

const char* sqlType(PropertyType type) {
    switch (type) {
        case PropertyType::real:
            return "REAL";
        case PropertyType::string:
            return "TEXT";
        case PropertyType::data:
            return "BLOB";
        default:
            return "INTEGER";
    }
}

std::string joined(const std::vector<const Property*>& properties, const std::string& suffix) {
    std::string result;
    for (const auto* property : properties) {
        if (!result.empty()) result += ", ";
        result += quoted(property->name()) + suffix;
    }
    return result;
}

}  // namespace

std::string quoted(const std::string& name) {
    std::string result = "\"";
    for (char c : name) {
        if (c == '"') result += '"';
        result += c;
    }
    return result + "\"";
}

int Table::columnIndex(const Property* property) const {
    const auto it = std::find(columns.begin(), columns.end(), property);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

Layout::Layout(const Configuration& configuration) {
    std::vector<const ObjectSchema*> pending(configuration.classes.begin(), configuration.classes.end());
    while (!pending.empty()) {
        const ObjectSchema* schema = pending.back();
        pending.pop_back();
        if (const auto it = byName_.find(schema->className()); it != byName_.end()) {
            if (it->second->schema != schema)
                throw Error(ErrorCode::invalidQuery, "two stored classes are named " + schema->className());
            continue;
        }
        auto table = std::make_unique<Table>();
        table->schema = schema;
        table->name = quoted(schema->className());
        for (const auto& property : schema->properties()) {
            if (property.isList()) {
                const auto name = quoted(schema->className() + "." + property.name());
                table->lists.push_back({&property, name,
                                        "SELECT target FROM " + name + " WHERE owner = ? ORDER BY position",
                                        "INSERT INTO " + name + " (owner, position, target) VALUES (?, ?, ?)",
                                        "DELETE FROM " + name + " WHERE owner = ?",
                                        "DELETE FROM " + name + " WHERE target = ? RETURNING owner"});
            } else {
                table->columns.push_back(&property);
                (property.isLink() ? table->links : table->scalars).push_back(&property);
            }
            if (const auto* target = property.target()) pending.push_back(target);
        }
        byName_[schema->className()] = table.get();
        tables_.push_back(std::move(table));
    }
    std::sort(tables_.begin(), tables_.end(),
              [](const auto& a, const auto& b) { return a->schema->className() < b->schema->className(); });

    for (auto& table : tables_) {
        auto& t = *table;
        t.selectRow = "SELECT " + (t.columns.empty() ? std::string("NULL") : joined(t.columns, "")) +
                      " FROM " + t.name + " WHERE _row = ?";
        std::string placeholders;
        for (std::size_t i = 0; i < t.columns.size(); ++i) placeholders += i ? ", ?" : "?";
        t.insertRow = t.columns.empty() ? "INSERT INTO " + t.name + " DEFAULT VALUES"
                                        : "INSERT INTO " + t.name + " (" + joined(t.columns, "") +
                                              ") VALUES (" + placeholders + ")";
        if (!t.columns.empty())
            t.updateRow = "UPDATE " + t.name + " SET " + joined(t.columns, " = ?") + " WHERE _row = ?";
        if (const auto* key = t.schema->primaryKey())
            t.findByPrimaryKey = "SELECT _row FROM " + t.name + " WHERE " + quoted(key->name()) + " = ?";
        t.rowExists = "SELECT 1 FROM " + t.name + " WHERE _row = ?";
        t.deleteRow = "DELETE FROM " + t.name + " WHERE _row = ?";

        fingerprint_ += t.schema->className() + (t.schema->isEmbedded() ? "[embedded]" : "") + "(";
        for (const auto& property : t.schema->properties()) {
            fingerprint_ += property.name() + ":" + std::to_string(static_cast<int>(property.type())) +
                            (property.isOptional() ? "?" : "");
            if (const auto* target = property.target()) fingerprint_ += "->" + target->className();
            if (&property == t.schema->primaryKey()) fingerprint_ += "!";
            fingerprint_ += ",";
        }
        fingerprint_ += ");";
    }

    for (auto& table : tables_) {
        for (const auto& list : table->lists) lists_[list.property] = &list;
        for (const auto* link : table->links)
            if (!link->target()->isEmbedded())
                byName_.at(link->target()->className())
                    ->incoming.push_back({table.get(),
                                          link,
                                          {},
                                          "UPDATE " + table->name + " SET " + quoted(link->name()) +
                                              " = NULL WHERE " + quoted(link->name()) +
                                              " = ? RETURNING _row"});
        for (const auto& list : table->lists)
            if (!list.property->target()->isEmbedded())
                byName_.at(list.property->target()->className())
                    ->incoming.push_back({table.get(), list.property, list.name, list.deleteTarget});
    }
}

const Table& Layout::table(const ObjectSchema& schema) const {
    const auto* table = find(schema.className());
    if (!table) throw Error(ErrorCode::invalidQuery, schema.className() + " is not a class of this database");
    return *table;
}

const Table* Layout::find(const std::string& className) const {
    const auto it = byName_.find(className);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> Layout::indexStatements() const {
    std::vector<std::string> statements;
    for (const auto& table : tables_) {
        for (const auto& properties : table->schema->indexes()) {
            std::string name = table->schema->className();
            std::string columns;
            for (const auto& property : properties) {
                name += "." + property;
                columns += (columns.empty() ? "" : ", ") + quoted(property);
            }
            statements.push_back("CREATE INDEX IF NOT EXISTS " + quoted(name + ".index") + " ON " +
                                 table->name + " (" + columns + ")");
        }
    }
    return statements;
}

std::vector<std::string> Layout::createStatements() const {
    std::vector<std::string> statements;
    for (const auto& table : tables_) {
        const auto& t = *table;
        std::string columns = "_row INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto* column : t.columns)
            columns += ", " + quoted(column->name()) + " " + sqlType(column->type());
        statements.push_back("CREATE TABLE " + t.name + " (" + columns + ")");
        const auto& className = t.schema->className();
        if (const auto* key = t.schema->primaryKey())
            statements.push_back("CREATE UNIQUE INDEX " + quoted(className + ".primaryKey") + " ON " +
                                 t.name + " (" + quoted(key->name()) + ")");
        for (const auto* link : t.links)
            if (!link->target()->isEmbedded())
                statements.push_back("CREATE INDEX " + quoted(className + "." + link->name() + ".link") +
                                     " ON " + t.name + " (" + quoted(link->name()) + ")");
        for (const auto& list : t.lists) {
            statements.push_back("CREATE TABLE " + list.name +
                                 " (owner INTEGER NOT NULL, position INTEGER NOT NULL, "
                                 "target INTEGER NOT NULL)");
            statements.push_back("CREATE INDEX " +
                                 quoted(className + "." + list.property->name() + ".owner") + " ON " +
                                 list.name + " (owner, position)");
            statements.push_back("CREATE INDEX " +
                                 quoted(className + "." + list.property->name() + ".target") + " ON " +
                                 list.name + " (target)");
        }
    }
    return statements;
}

}  // namespace platform::db::detail
