#include <CommonAssets/Detail/StringTable.h>

#include <CommonAssets/L10nKeys.h>
#include <Logger/Logger.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace mirevan::l10n_detail {

std::shared_ptr<const StringTable> StringTable::read(const std::filesystem::path& file) {
    auto table = std::make_shared<StringTable>();
    std::ifstream in(file, std::ios::binary);
    if (!in) return table;  // no table for this language: every lookup takes its default
    std::stringstream contents;
    contents << in.rdbuf();
    const auto json = nlohmann::json::parse(contents.str(), nullptr, false);
    if (!json.is_object()) {
        LogError("The string table " + file.string() + " is not a JSON object; its texts are not used");
        return table;
    }
    table->texts_.reserve(json.size());
    for (const auto& [key, text] : json.items()) {
        if (!text.is_string()) {
            LogError("The string table " + file.string() + " has no text for \"" + key + "\"; it is skipped");
            continue;
        }
        table->texts_.emplace(key, text.get<std::string>());
    }
    const auto keys = l10nKeys();
    table->byKeyIndex_.resize(keys.size(), nullptr);
    for (std::size_t i = 0; i < keys.size(); ++i) table->byKeyIndex_[i] = table->find(keys[i].key);
    return table;
}

std::shared_ptr<const StringTable> StringTable::shared(const std::filesystem::path& file) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::shared_ptr<const StringTable>> tables;
    std::lock_guard lock(mutex);
    auto& table = tables[file];
    if (!table) table = read(file);
    return table;
}

const std::string* StringTable::find(std::string_view key) const {
    const auto found = texts_.find(key);
    return found == texts_.end() ? nullptr : &found->second;
}

}  // namespace mirevan::l10n_detail
