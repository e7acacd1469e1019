#include <Core/URL.h>

#include <Core/Hex.h>
#include <Core/PercentEncoding.h>

namespace platform {

namespace {

bool isSchemeCharacter(char c, bool first) {
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Every character of a URL must be one RFC 3986 allows, '%' only as the start of an escape,
// and '#' at most once.
bool hasOnlyURLCharacters(std::string_view s) {
    bool sawFragment = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            if (i + 2 >= s.size() || !hexDigitValue(s[i + 1]) || !hexDigitValue(s[i + 2])) return false;
            i += 2;
            continue;
        }
        if (c == '#') {
            if (sawFragment) return false;
            sawFragment = true;
            continue;
        }
        if (isAllowed(c, URLCharacterSet::query) || c == '[' || c == ']') continue;
        return false;
    }
    return true;
}

std::string decodedOrRaw(const std::string& s) {
    return removingPercentEncoding(s).value_or(s);
}

}  // namespace

std::optional<URL> URL::parse(std::string_view s) {
    if (s.empty() || !hasOnlyURLCharacters(s)) return std::nullopt;
    URL url;
    std::string_view rest = s;

    if (auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0) {
        bool valid = true;
        for (std::size_t i = 0; i < colon && valid; ++i) valid = isSchemeCharacter(rest[i], i == 0);
        if (valid && rest.substr(0, colon).find_first_of("/?#") == std::string_view::npos) {
            url.scheme_ = std::string(rest.substr(0, colon));
            rest.remove_prefix(colon + 1);
        }
    }

    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    if (rest.starts_with("//")) {
        url.hasAuthority_ = true;
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            std::string_view userInfo = authority.substr(0, at);
            authority.remove_prefix(at + 1);
            if (auto colon = userInfo.find(':'); colon != std::string_view::npos) {
                url.user_ = std::string(userInfo.substr(0, colon));
                url.password_ = std::string(userInfo.substr(colon + 1));
            } else {
                url.user_ = std::string(userInfo);
            }
        }
        std::string_view hostPart = authority;
        std::string_view portPart;
        bool hasPort = false;
        if (authority.starts_with('[')) {
            auto close = authority.find(']');
            if (close == std::string_view::npos) return std::nullopt;
            hostPart = authority.substr(0, close + 1);
            std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after[0] != ':') return std::nullopt;
                hasPort = true;
                portPart = after.substr(1);
            }
        } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
            hostPart = authority.substr(0, colon);
            hasPort = true;
            portPart = authority.substr(colon + 1);
        }
        if (hostPart.find_first_of("[]") != std::string_view::npos && !hostPart.starts_with('['))
            return std::nullopt;
        if (hasPort && !portPart.empty()) {
            if (portPart.size() > 5) return std::nullopt;
            int port = 0;
            for (char c : portPart) {
                if (c < '0' || c > '9') return std::nullopt;
                port = port * 10 + (c - '0');
            }
            if (port > 65535) return std::nullopt;
            url.port_ = port;
        }
        url.host_ = std::string(hostPart);
    }
    url.path_ = std::string(rest);
    if (url.path_.find_first_of("[]") != std::string::npos) return std::nullopt;
    url.string_ = std::string(s);
    return url;
}

URL URL::fileURL(const std::filesystem::path& path, bool isDirectory) {
    std::error_code error;
    std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, error);
    if (error) absolute = path;
    URL url;
    url.scheme_ = "file";
    url.hasAuthority_ = true;
    url.path_ = addingPercentEncoding(absolute.lexically_normal().string(), URLCharacterSet::path);
    if (isDirectory && (url.path_.empty() || url.path_.back() != '/')) url.path_ += '/';
    url.rebuildString();
    return url;
}

std::optional<std::string> URL::host() const {
    if (!hasAuthority_) return std::nullopt;
    std::string host = host_;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return decodedOrRaw(host);
}

std::optional<std::string> URL::user() const {
    if (!user_) return std::nullopt;
    return decodedOrRaw(*user_);
}

std::optional<std::string> URL::password() const {
    if (!password_) return std::nullopt;
    return decodedOrRaw(*password_);
}

std::string URL::path() const {
    std::string path = decodedOrRaw(path_);
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::vector<std::string> URL::pathComponents() const {
    std::vector<std::string> components;
    std::string path = this->path();
    if (path.starts_with('/')) components.emplace_back("/");
    std::size_t start = 0;
    while (start < path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) components.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return components;
}

std::string URL::lastPathComponent() const {
    auto components = pathComponents();
    return components.empty() ? std::string() : components.back();
}

std::string URL::pathExtension() const {
    std::string last = lastPathComponent();
    auto dot = last.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == last.size()) return {};
    return last.substr(dot + 1);
}

URL URL::withPercentEncodedPath(std::string path) const {
    URL url = *this;
    url.path_ = std::move(path);
    url.rebuildString();
    return url;
}

URL URL::appendingPathComponent(std::string_view component, bool isDirectory) const {
    std::string path = path_;
    if (path.empty() ? hasAuthority_ : path.back() != '/') path += '/';
    if (path == "/" && !component.empty() && component.front() == '/') component.remove_prefix(1);
    path += addingPercentEncoding(component, URLCharacterSet::path);
    if (isDirectory && path.back() != '/') path += '/';
    return withPercentEncodedPath(std::move(path));
}

URL URL::appendingPathExtension(std::string_view extension) const {
    if (extension.empty() || lastPathComponent().empty() || path_ == "/") return *this;
    std::string path = path_;
    bool directory = hasDirectoryPath();
    if (directory) path.pop_back();
    path += '.';
    path += addingPercentEncoding(extension, URLCharacterSet::path);
    if (directory) path += '/';
    return withPercentEncodedPath(std::move(path));
}

URL URL::deletingLastPathComponent() const {
    std::string path = path_;
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return withPercentEncodedPath(hasAuthority_ ? "/" : "./");
    return withPercentEncodedPath(path.substr(0, slash + 1));
}

URL URL::deletingPathExtension() const {
    std::string extension = pathExtension();
    if (extension.empty()) return *this;
    std::string path = path_;
    bool directory = hasDirectoryPath();
    if (directory) path.pop_back();
    auto dot = path.rfind('.');
    path.erase(dot);
    if (directory) path += '/';
    return withPercentEncodedPath(std::move(path));
}

void URL::rebuildString() {
    std::string s;
    if (!scheme_.empty()) s.append(scheme_).append(":");
    if (hasAuthority_) {
        s += "//";
        if (user_) {
            s += *user_;
            if (password_) s.append(":").append(*password_);
            s += "@";
        }
        s += host_;
        if (port_) s.append(":").append(std::to_string(*port_));
    }
    s += path_;
    if (query_) s.append("?").append(*query_);
    if (fragment_) s.append("#").append(*fragment_);
    string_ = std::move(s);
}

}  // namespace platform
