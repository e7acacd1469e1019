#include <Mirevan/Model/Entities/QZBaseEntity.h>

#include <Mirevan/Model/Entities/JSONKeyMappings.h>

#include <ObjectStore/DatabaseInstance.h>
#include <ObjectStore/ObjectSchema.h>

#include <string_view>

namespace mirevan {
namespace {

using json = nlohmann::json;
namespace db = platform::db;

// Key paths are walked name by name as views into the path: a lookup runs for every row of the
// table in every object mapped, so it allocates nothing.
template <class Visit>
void forEachName(std::string_view keyPath, Visit&& visit) {
    for (std::size_t start = 0;;) {
        const auto dot = keyPath.find('.', start);
        const bool last = dot == std::string_view::npos;
        if (!visit(keyPath.substr(start, last ? std::string_view::npos : dot - start), last)) return;
        if (last) return;
        start = dot + 1;
    }
}

const json* find(const json& root, std::string_view keyPath) {
    const json* node = &root;
    forEachName(keyPath, [&](std::string_view name, bool) {
        const auto it = node->is_object() ? node->find(name) : node->end();
        node = it == node->end() ? nullptr : &*it;
        return node != nullptr;
    });
    return node;
}

void put(json& root, std::string_view keyPath, json value) {
    json* node = &root;
    forEachName(keyPath, [&](std::string_view name, bool last) {
        auto& next = (*node)[std::string(name)];
        if (last) {
            next = std::move(value);
        } else {
            if (!next.is_object()) next = json::object();
            node = &next;
        }
        return true;
    });
}

bool isEmpty(const db::Value& value) {
    if (value.isNull()) return true;
    if (const auto* text = value.string()) return text->empty();
    return false;
}

json plain(const db::Value& value) {
    return std::visit(
        [](const auto& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, db::Value::List>)
                return json();
            else
                return json(v);
        },
        value.storage());
}

// The store gives links and lists typed access only; these reach the untyped target through the
// protected members (a pointer to an inherited member may be formed through the derived class).
struct UntypedLink : db::LinkBase {
    static std::shared_ptr<db::Object> target(const db::LinkBase& link, const db::ObjectSchema& schema) {
        return (link.*(&UntypedLink::resolve))(schema);
    }
    static void set(db::LinkBase& link, std::shared_ptr<db::Object> value) {
        (link.*(&UntypedLink::assign))(std::move(value));
    }
};

struct UntypedList : db::ListBase {
    static std::vector<std::shared_ptr<db::Object>>& all(const db::ListBase& list) {
        return (list.*(&UntypedList::elements))();
    }
};

}  // namespace

const JSONKeyPathTable& QZBaseEntity::JSONKeyPathsByPropertyKey() const {
    static const JSONKeyPathTable none;
    return none;
}

void QZBaseEntity::fillFromJSON(const json& object) {
    if (!object.is_object()) mapping::mismatch("a JSON object", object);
    for (const auto& row : JSONKeyPathsByPropertyKey()) {
        const auto* value = find(object, row.keyPath);
        if (!value || value->is_null()) continue;
        try {
            row.read(*this, *value);
        } catch (const QZMappingError& error) {
            throw QZMappingError(objectSchema().className() + "." + row.property + " (\"" + row.keyPath +
                                 "\"): " + error.localizedDescription());
        }
    }
}

json QZBaseEntity::toJSON() const {
    auto object = json::object();
    for (const auto& row : JSONKeyPathsByPropertyKey()) {
        auto value = row.write(*this);
        if (!value.is_null()) put(object, row.keyPath, std::move(value));
    }
    return object;
}

json QZBaseEntity::recursiveNonNullDictionaryValue() const {
    auto result = json::object();
    for (const auto& property : objectSchema().properties()) {
        if (property.isLink()) {
            const auto target = UntypedLink::target(property.link(*this), *property.target());
            if (const auto* entity = dynamic_cast<const QZBaseEntity*>(target.get()))
                result[property.name()] = entity->recursiveNonNullDictionaryValue();
        } else if (property.isList()) {
            auto array = json::array();
            for (const auto& element : UntypedList::all(property.list(*this)))
                if (const auto* entity = dynamic_cast<const QZBaseEntity*>(element.get()))
                    array.push_back(entity->recursiveNonNullDictionaryValue());
            if (!array.empty()) result[property.name()] = std::move(array);
        } else {
            const auto value = property.get(*this);
            if (!isEmpty(value)) result[property.name()] = plain(value);
        }
    }
    return result;
}

void QZBaseEntity::mergeValueForKey(std::string_view key, const QZBaseEntity& model) {
    const auto* property = objectSchema().property(key);
    if (!property || &model.objectSchema() != &objectSchema()) return;
    if (property->isList()) {
        const auto& from = UntypedList::all(property->list(model));
        if (!from.empty()) UntypedList::all(property->list(*this)) = from;
        return;
    }
    if (property->isLink()) {
        const auto incoming = UntypedLink::target(property->link(model), *property->target());
        if (!incoming) return;
        const auto current = UntypedLink::target(property->link(*this), *property->target());
        auto* into = dynamic_cast<QZBaseEntity*>(current.get());
        const auto* from = dynamic_cast<const QZBaseEntity*>(incoming.get());
        if (into && from)
            into->mergeValuesForKeysFromModel(*from);
        else
            UntypedLink::set(property->link(*this), incoming);
        return;
    }
    auto value = property->get(model);
    if (isEmpty(value)) return;
    if (property == objectSchema().primaryKey() && !isEmpty(property->get(*this))) return;
    property->set(*this, std::move(value));
}

void QZBaseEntity::mergeValuesForKeysFromModel(const QZBaseEntity& model) {
    for (const auto& property : objectSchema().properties()) mergeValueForKey(property.name(), model);
}

std::shared_ptr<QZBaseEntity> QZBaseEntity::safeCopy() const {
    return std::static_pointer_cast<QZBaseEntity>(db::DatabaseInstance::detachedCopy(*this));
}

}  // namespace mirevan
