#include <CommonAssets/L10n.h>

#include <CommonAssets/Bundle+CommonAssets.h>
#include <CommonAssets/Detail/LocalizedFormat.h>
#include <CommonAssets/Detail/StringTable.h>
#include <CommonAssets/L10nKeys.h>

#include <Core/Bundle.h>

#include <array>
#include <atomic>
#include <vector>

namespace mirevan {

namespace fs = std::filesystem;
using l10n_detail::StringTable;

namespace {

constexpr std::string_view kLocalizable = "Localizable";
constexpr std::string_view kEnglish = "en";

fs::path languageFolderIn(const fs::path& bundle, const std::string& language) {
    if (language.empty()) return {};
    fs::path folder = bundle / (language + ".lproj");
    std::error_code ec;
    return fs::is_directory(folder, ec) ? folder : fs::path();
}

// The folder an instance without a locale reads: the device's language where the bundle has it,
// else English, else the bundle itself.
fs::path preferredFolderIn(const fs::path& bundle) {
    for (const auto& language : {platform::Locale::current().languageCode(), std::string(kEnglish)}) {
        if (auto folder = languageFolderIn(bundle, language); !folder.empty()) return folder;
    }
    return bundle;
}

fs::path tableFile(const fs::path& folder, std::string_view table) {
    return folder / (std::string(table) + ".json");
}

// Readers take the current instance with one atomic load and no lock; every instance ever made
// current stays alive for the run, since a reader on another thread may still hold it.
class CurrentInstance {
public:
    CurrentInstance() { set(std::make_shared<const L10n>(std::nullopt)); }
    const L10n& get() const { return *pointer_.load(std::memory_order_acquire); }
    void set(std::shared_ptr<const L10n> l10n) {
        std::lock_guard lock(mutex_);
        pointer_.store(l10n.get(), std::memory_order_release);
        kept_.push_back(std::move(l10n));
    }

private:
    std::atomic<const L10n*> pointer_{nullptr};
    std::mutex mutex_;
    std::vector<std::shared_ptr<const L10n>> kept_;
};

CurrentInstance& currentInstance() {
    static CurrentInstance instance;
    return instance;
}

std::atomic<std::shared_ptr<const L10n::TextTransform>>& defaultTransform() {
    static std::atomic<std::shared_ptr<const L10n::TextTransform>> transform;
    return transform;
}

}  // namespace

L10n::L10n(std::optional<platform::Locale> locale) : L10n(std::move(locale), commonAssets()) {}

L10n::L10n(std::optional<platform::Locale> locale, const platform::Bundle& base)
    : locale_(std::move(locale)), base_(base.resourcePath()) {}

L10n::~L10n() = default;

const L10n& L10n::current() {
    return currentInstance().get();
}

void L10n::setCurrent(std::shared_ptr<const L10n> l10n) {
    if (l10n) currentInstance().set(std::move(l10n));
}

void L10n::update(std::optional<platform::Locale> locale) {
    setCurrent(std::make_shared<const L10n>(std::move(locale)));
}

std::shared_ptr<const L10n> L10n::baseLanguage() {
    static const std::shared_ptr<const L10n> english = std::make_shared<const L10n>(baseLocale());
    return english;
}

platform::Locale L10n::baseLocale() {
    const auto region = platform::Locale::current().regionCode();
    return platform::Locale(region ? "en_" + *region : std::string(kEnglish));
}

void L10n::setDefaultTextTransform(TextTransform transform) {
    defaultTransform().store(transform ? std::make_shared<const TextTransform>(std::move(transform))
                                       : nullptr);
}

const fs::path& L10n::languageFolder() const {
    std::call_once(found_, [this] {
        if (!locale_) {
            folder_ = preferredFolderIn(base_);
        } else {
            auto folder = languageFolderIn(base_, locale_->languageCode());
            folder_ = folder.empty() ? base_ : folder;
        }
        localizable_ = StringTable::shared(tableFile(folder_, kLocalizable));
    });
    return folder_;
}

const StringTable& L10n::localizable() const {
    languageFolder();
    return *localizable_;
}

std::string L10n::missing(std::string_view key, std::string_view defaultText,
                          std::span<const std::string> arguments) const {
    std::string text;
    if (const auto transform = defaultTransform().load(); transform) {
        text = (*transform)(defaultText);
    } else {
        text = defaultText;
    }
    if (text.empty()) text = key;
    return l10n_detail::formatLocalized(text, arguments);
}

std::string L10n::text(std::size_t keyIndex, std::span<const std::string> arguments) const {
    if (const std::string* found = localizable().atKeyIndex(keyIndex))
        return l10n_detail::formatLocalized(*found, arguments);
    const auto& key = l10nKeys()[keyIndex];
    return missing(key.key, key.english, arguments);
}

std::string L10n::tr(std::string_view table, std::string_view key, std::span<const std::string> arguments,
                     std::string_view defaultText) const {
    const auto& texts =
        table == kLocalizable ? localizable() : *StringTable::shared(tableFile(languageFolder(), table));
    if (const std::string* found = texts.find(key)) return l10n_detail::formatLocalized(*found, arguments);
    return missing(key, defaultText, arguments);
}

std::string L10n::mainScreenYour(std::string_view text) const {
    const std::array<std::string, 1> arguments{std::string(text)};
    return tr(kLocalizable, "main_screen_your", arguments, "Your");
}

std::string localizedString(const platform::Bundle& bundle, std::string_view key) {
    const auto table = StringTable::shared(tableFile(preferredFolderIn(bundle.resourcePath()), kLocalizable));
    const std::string* found = table->find(key);
    return found ? *found : std::string(key);
}

}  // namespace mirevan
