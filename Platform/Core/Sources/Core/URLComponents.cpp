#include <Core/URLComponents.h>

#include <Core/PercentEncoding.h>

namespace platform {

namespace {

std::optional<std::string> decoded(const std::optional<std::string>& encoded) {
    if (!encoded) return std::nullopt;
    return removingPercentEncoding(*encoded).value_or(*encoded);
}

std::optional<std::string> encoded(const std::optional<std::string>& text, URLCharacterSet set) {
    if (!text) return std::nullopt;
    return addingPercentEncoding(*text, set);
}

}  // namespace

std::optional<URLComponents> URLComponents::parse(std::string_view string) {
    auto url = URL::parse(string);
    if (!url) return std::nullopt;
    return URLComponents(*url);
}

URLComponents::URLComponents(const URL& url) {
    if (!url.scheme_.empty()) scheme_ = url.scheme_;
    user_ = url.user_;
    password_ = url.password_;
    if (url.hasAuthority_) host_ = url.host_;
    port_ = url.port_;
    path_ = url.path_;
    query_ = url.query_;
    fragment_ = url.fragment_;
}

std::optional<std::string> URLComponents::user() const {
    return decoded(user_);
}
void URLComponents::setUser(const std::optional<std::string>& v) {
    user_ = encoded(v, URLCharacterSet::user);
}
std::optional<std::string> URLComponents::password() const {
    return decoded(password_);
}
void URLComponents::setPassword(const std::optional<std::string>& v) {
    password_ = encoded(v, URLCharacterSet::password);
}
std::optional<std::string> URLComponents::host() const {
    return decoded(host_);
}
void URLComponents::setHost(const std::optional<std::string>& v) {
    host_ = encoded(v, URLCharacterSet::host);
}
std::string URLComponents::path() const {
    return removingPercentEncoding(path_).value_or(path_);
}
void URLComponents::setPath(std::string_view v) {
    path_ = addingPercentEncoding(v, URLCharacterSet::path);
}
std::optional<std::string> URLComponents::query() const {
    return decoded(query_);
}
void URLComponents::setQuery(const std::optional<std::string>& v) {
    query_ = encoded(v, URLCharacterSet::query);
}
std::optional<std::string> URLComponents::fragment() const {
    return decoded(fragment_);
}
void URLComponents::setFragment(const std::optional<std::string>& v) {
    fragment_ = encoded(v, URLCharacterSet::fragment);
}

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
    if (!query_) return std::nullopt;
    std::vector<URLQueryItem> items;
    if (query_->empty()) return items;
    std::string_view rest = *query_;
    while (true) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        URLQueryItem item;
        if (auto eq = pair.find('='); eq != std::string_view::npos) {
            item.name = std::string(pair.substr(0, eq));
            std::string value(pair.substr(eq + 1));
            item.value = removingPercentEncoding(value).value_or(value);
        } else {
            item.name = std::string(pair);
        }
        item.name = removingPercentEncoding(item.name).value_or(item.name);
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items) {
    if (!items) {
        query_.reset();
        return;
    }
    std::string query;
    for (const auto& item : *items) {
        if (!query.empty() || &item != &items->front()) query += '&';
        query += addingPercentEncoding(item.name, URLCharacterSet::queryItemName);
        if (item.value) {
            query += '=';
            query += addingPercentEncoding(*item.value, URLCharacterSet::queryItemValue);
        }
    }
    query_ = std::move(query);
}

std::optional<std::string> URLComponents::string() const {
    const bool hasAuthority = host_ || user_ || password_ || port_;
    if (hasAuthority && !path_.empty() && path_.front() != '/') return std::nullopt;
    if (!hasAuthority && path_.starts_with("//")) return std::nullopt;
    std::string s;
    if (scheme_) s.append(*scheme_).append(":");
    if (hasAuthority) {
        s += "//";
        if (user_ || password_) {
            s += user_.value_or("");
            if (password_) s.append(":").append(*password_);
            s += "@";
        }
        s += host_.value_or("");
        if (port_) s.append(":").append(std::to_string(*port_));
    }
    s += path_;
    if (query_) s.append("?").append(*query_);
    if (fragment_) s.append("#").append(*fragment_);
    return s;
}

std::optional<URL> URLComponents::url() const {
    auto s = string();
    if (!s) return std::nullopt;
    if (scheme_) {
        // A scheme must survive the round trip; "1x" would otherwise read back as a path.
        auto url = URL::parse(*s);
        if (!url || url->scheme() != *scheme_) return std::nullopt;
        return url;
    }
    // Without a scheme, a first segment holding ':' would be read as one.
    if (!host_ && path_.find(':') < path_.find('/')) return std::nullopt;
    return URL::parse(*s);
}

}  // namespace platform
