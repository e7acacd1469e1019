#pragma once

#include <Core/URL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct URLQueryItem {
    std::string name;
    std::optional<std::string> value;

    friend bool operator==(const URLQueryItem&, const URLQueryItem&) = default;
};

// A URL taken apart into its pieces. The plain accessors read and write decoded text and encode
// it with the rules of each piece; the percentEncoded ones take text that is already encoded.
class URLComponents {
public:
    URLComponents() = default;
    static std::optional<URLComponents> parse(std::string_view string);
    explicit URLComponents(const URL& url);

    const std::optional<std::string>& scheme() const { return scheme_; }
    void setScheme(std::optional<std::string> scheme) { scheme_ = std::move(scheme); }

    std::optional<std::string> user() const;
    void setUser(const std::optional<std::string>& user);
    std::optional<std::string> password() const;
    void setPassword(const std::optional<std::string>& password);
    std::optional<std::string> host() const;
    void setHost(const std::optional<std::string>& host);
    const std::optional<int>& port() const { return port_; }
    void setPort(std::optional<int> port) { port_ = port; }
    std::string path() const;
    void setPath(std::string_view path);
    std::optional<std::string> query() const;
    void setQuery(const std::optional<std::string>& query);
    std::optional<std::string> fragment() const;
    void setFragment(const std::optional<std::string>& fragment);

    // Absent when there is no query. Setting encodes '&' and '=' inside names and '&' inside
    // values, but leaves '+' alone.
    std::optional<std::vector<URLQueryItem>> queryItems() const;
    void setQueryItems(const std::optional<std::vector<URLQueryItem>>& items);

    const std::optional<std::string>& percentEncodedUser() const { return user_; }
    void setPercentEncodedUser(std::optional<std::string> v) { user_ = std::move(v); }
    const std::optional<std::string>& percentEncodedPassword() const { return password_; }
    void setPercentEncodedPassword(std::optional<std::string> v) { password_ = std::move(v); }
    const std::optional<std::string>& percentEncodedHost() const { return host_; }
    void setPercentEncodedHost(std::optional<std::string> v) { host_ = std::move(v); }
    const std::string& percentEncodedPath() const { return path_; }
    void setPercentEncodedPath(std::string v) { path_ = std::move(v); }
    const std::optional<std::string>& percentEncodedQuery() const { return query_; }
    void setPercentEncodedQuery(std::optional<std::string> v) { query_ = std::move(v); }
    const std::optional<std::string>& percentEncodedFragment() const { return fragment_; }
    void setPercentEncodedFragment(std::optional<std::string> v) { fragment_ = std::move(v); }

    // The assembled text; absent when the pieces cannot form a URL (a path not starting with
    // '/' after a host, a path starting with "//" without one, or invalid characters).
    std::optional<std::string> string() const;
    std::optional<URL> url() const;

private:
    std::optional<std::string> scheme_;
    std::optional<std::string> user_;
    std::optional<std::string> password_;
    std::optional<std::string> host_;
    std::optional<int> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

}  // namespace platform
