#include <Core/PercentEncoding.h>
#include <Core/URL.h>
#include <Core/URLComponents.h>

#include <gtest/gtest.h>

using platform::URL;
using platform::URLComponents;
using platform::URLQueryItem;

TEST(URLTests, ParsesThePartsOfAURL) {
    auto url = URL::parse("https://user:p%40ss@api.example.com:8443/a/b%20c/?x=1&y=%2B#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->password(), "p@ss");
    EXPECT_EQ(url->host(), "api.example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/a/b c");
    EXPECT_EQ(url->percentEncodedPath(), "/a/b%20c/");
    EXPECT_EQ(url->query(), "x=1&y=%2B");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->lastPathComponent(), "b c");

    auto ipv6 = URL::parse("http://[::1]:8080");
    ASSERT_TRUE(ipv6);
    EXPECT_EQ(ipv6->host(), "::1");
    EXPECT_EQ(ipv6->port(), 8080);
    EXPECT_EQ(ipv6->path(), "");
}

TEST(URLTests, RejectsTextThatIsNoURL) {
    for (std::string bad : {"", "https://exa mple.com", "https://example.com/%zz", "https://example.com/%4",
                            "https://example.com:80a/", "https://example.com:99999", "http://[::1/",
                            "https://example.com/a#b#c", "https://example.com/\xc3\xa9", "a<b>"})
        EXPECT_FALSE(URL::parse(bad)) << bad;
    auto relative = URL::parse("some/path?q");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->scheme(), "");
    EXPECT_EQ(relative->host(), std::nullopt);
}

TEST(URLTests, AppendsAndRemovesPathComponents) {
    auto base = URL::parse("https://example.com");
    ASSERT_TRUE(base);
    URL url =
        base->appendingPathComponent("chat").appendingPathComponent("a b?#").appendingPathComponent("x/y");
    EXPECT_EQ(url.absoluteString(), "https://example.com/chat/a%20b%3F%23/x/y");
    EXPECT_EQ(url.deletingLastPathComponent().absoluteString(), "https://example.com/chat/a%20b%3F%23/x/");
    EXPECT_EQ(url.appendingPathExtension("json").pathExtension(), "json");
    EXPECT_EQ(URL::parse("https://h/a/file.tar.gz")->deletingPathExtension().absoluteString(),
              "https://h/a/file.tar");
    EXPECT_EQ(URL::parse("https://h/dir/?q=1")->appendingPathComponent("f").absoluteString(),
              "https://h/dir/f?q=1");
}

TEST(URLTests, FileURLsRoundTripLocalPaths) {
    URL file = URL::fileURL("/tmp/my files/voice #1.m4a");
    EXPECT_TRUE(file.isFileURL());
    EXPECT_EQ(file.absoluteString(), "file:///tmp/my%20files/voice%20%231.m4a");
    EXPECT_EQ(file.filePath(), "/tmp/my files/voice #1.m4a");
    EXPECT_EQ(file.pathExtension(), "m4a");
    EXPECT_EQ(URL::parse(file.absoluteString()), file);
    EXPECT_EQ(URL::fileURL("/tmp/dir", true).absoluteString(), "file:///tmp/dir/");
}

TEST(URLComponentsTests, EncodesQueryItemsLikeThePlatform) {
    URLComponents components;
    components.setScheme("https");
    components.setHost("api.example.com");
    components.setPath("/api/mobile/1.5/search");
    components.setQueryItems(std::vector<URLQueryItem>{
        {"q", "a b&c=d+e"}, {"name=x", "é"}, {"flag", std::nullopt}, {"path", "/x?y"}});
    auto url = components.url();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(),
              "https://api.example.com/api/mobile/1.5/search"
              "?q=a%20b%26c=d+e&name%3Dx=%C3%A9&flag&path=/x?y");
    auto back = URLComponents(*url).queryItems();
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)[0], (URLQueryItem{"q", "a b&c=d+e"}));
    EXPECT_EQ((*back)[1], (URLQueryItem{"name=x", "é"}));
    EXPECT_EQ((*back)[2], (URLQueryItem{"flag", std::nullopt}));
}

TEST(URLComponentsTests, ReplacingQueryItemsDropsTheOldQuery) {
    auto components = URLComponents::parse("https://h/p?old=1#frag");
    ASSERT_TRUE(components);
    components->setQueryItems(std::vector<URLQueryItem>{{"new", "2"}});
    EXPECT_EQ(components->url()->absoluteString(), "https://h/p?new=2#frag");
    components->setQueryItems(std::nullopt);
    EXPECT_EQ(components->url()->absoluteString(), "https://h/p#frag");
}

TEST(URLComponentsTests, YieldsNoURLForPiecesThatCannotFormOne) {
    URLComponents relativePathAfterHost;
    relativePathAfterHost.setScheme("https");
    relativePathAfterHost.setHost("example.com");
    relativePathAfterHost.setPath("api/mobile");
    EXPECT_FALSE(relativePathAfterHost.url());

    URLComponents doubleSlashWithoutHost;
    doubleSlashWithoutHost.setPath("//evil");
    EXPECT_FALSE(doubleSlashWithoutHost.url());

    URLComponents badScheme;
    badScheme.setScheme("1http");
    badScheme.setHost("example.com");
    EXPECT_FALSE(badScheme.url());

    URLComponents encodedGarbage;
    encodedGarbage.setScheme("https");
    encodedGarbage.setPercentEncodedHost("exa mple.com");
    EXPECT_FALSE(encodedGarbage.url());
}

TEST(PercentEncodingTests, DecodingThenEncodingNormalisesPartlyEncodedText) {
    using platform::URLCharacterSet;
    // A server URL with a raw space and the same URL already encoded end up as one URL.
    auto normalised = [](std::string_view text) -> std::optional<std::string> {
        auto decoded = platform::removingPercentEncoding(text);
        if (!decoded) return std::nullopt;
        return platform::addingPercentEncoding(*decoded, URLCharacterSet::fragment);
    };
    EXPECT_EQ(normalised("https://x.com/a b?q=1"), "https://x.com/a%20b?q=1");
    EXPECT_EQ(normalised("https://x.com/a%20b?q=1"), "https://x.com/a%20b?q=1");
    EXPECT_EQ(normalised("https://x.com/caf\xc3\xa9"), "https://x.com/caf%C3%A9");
    EXPECT_EQ(normalised("https://x.com/%zz"), std::nullopt);
    EXPECT_EQ(normalised("https://x.com/%C3"), std::nullopt);  // not UTF-8 once decoded
    EXPECT_EQ(normalised("https://x.com/100%"), std::nullopt);

    struct Case {
        URLCharacterSet set;
        std::string_view text;
        std::string_view encoded;
    };
    for (auto c : {Case{URLCharacterSet::path, "a;b:c@d/e?f", "a%3Bb:c@d/e%3Ff"},
                   Case{URLCharacterSet::host, "h[::1]:8", "h[::1]:8"},
                   Case{URLCharacterSet::queryItemValue, "a=b&c+d", "a=b%26c+d"},
                   Case{URLCharacterSet::queryItemName, "a=b", "a%3Db"},
                   Case{URLCharacterSet::user, "u:p@", "u%3Ap%40"}})
        EXPECT_EQ(platform::addingPercentEncoding(c.text, c.set), c.encoded) << c.text;
}
