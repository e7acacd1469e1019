#pragma once

#include <ObjectStore/ObjectSchema.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::db {
struct Configuration;
}

namespace platform::db::detail {

std::string quoted(const std::string& name);

struct ListTable {
    const Property* property;
    std::string name;           // quoted
    std::string selectTargets;  // of one owner, in order
    std::string insertEntry;    // owner, position, target
    std::string deleteOwner;    // every entry of one owner
    std::string deleteTarget;   // every entry holding one target, RETURNING the owners
};

// The tables of one stored class and the statements that read and write them.
struct Table {
    const ObjectSchema* schema = nullptr;
    std::string name;                      // quoted
    std::vector<const Property*> columns;  // every property but lists, in declaration order
    std::vector<const Property*> scalars;  // columns that are not links
    std::vector<const Property*> links;
    std::vector<ListTable> lists;
    std::string selectRow;  // SELECT columns... WHERE _row = ?
    std::string insertRow;  // INSERT columns...
    std::string updateRow;  // UPDATE columns... WHERE _row = ?
    std::string findByPrimaryKey;
    std::string rowExists;
    std::string deleteRow;

    // Who links here: links of other tables to nullify, lists to remove from, on delete.
    struct Incoming {
        const Table* table;
        const Property* property;
        std::string listName;  // set for a list
        std::string clear;     // empties the link (or list entries) to one row, RETURNING the owners
    };
    std::vector<Incoming> incoming;

    int columnIndex(const Property* property) const;
};

// Every class of a configuration, with the classes they link to.
class Layout {
public:
    explicit Layout(const Configuration& configuration);

    const Table& table(const ObjectSchema& schema) const;
    const Table* find(const std::string& className) const;
    const ListTable& listTable(const Property* property) const { return *lists_.at(property); }
    const std::vector<std::unique_ptr<Table>>& tables() const { return tables_; }
    // Describes every table and column; a stored file with another fingerprint needs migration.
    const std::string& fingerprint() const { return fingerprint_; }
    std::vector<std::string> createStatements() const;
    // The indices the classes ask for, made when missing.
    std::vector<std::string> indexStatements() const;

private:
    std::vector<std::unique_ptr<Table>> tables_;
    std::unordered_map<std::string, Table*> byName_;
    std::unordered_map<const Property*, const ListTable*> lists_;
    std::string fingerprint_;
};

}  // namespace platform::db::detail
