#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirevan::l10n_detail {

// One language's string table ("<language>.lproj/<table>.json": an object of key → text), read once
// per file for the run. The texts of the generated accessors' keys are also found by index.
class StringTable {
public:
    // The table in `file`, read on the first request for it; an empty table when the file is missing,
    // and when it is malformed (reported in the log).
    static std::shared_ptr<const StringTable> shared(const std::filesystem::path& file);

    // Reads `file` now (for tests and for the first read).
    static std::shared_ptr<const StringTable> read(const std::filesystem::path& file);

    const std::string* find(std::string_view key) const;
    // The text of the accessor key at `index` of the generated key list; none when the table lacks it.
    const std::string* atKeyIndex(std::size_t index) const {
        return index < byKeyIndex_.size() ? byKeyIndex_[index] : nullptr;
    }
    std::size_t size() const { return texts_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    std::vector<const std::string*> byKeyIndex_;
};

}  // namespace mirevan::l10n_detail
