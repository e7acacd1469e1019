#pragma once

#include <Graphics/Color.h>
#include <Graphics/Font.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {

// Text made of runs; each run may override the layout's font and colour and carry custom attributes
// (a link, a mention id) that hit tests report back.
struct AttributedString {
    struct Run {
        std::string text;  // UTF-8
        std::optional<Font> font;
        std::optional<Color> color;
        bool underline = false;
        bool strikethrough = false;
        double kerning = 0;  // extra space after each character, points
        std::map<std::string, std::string> attributes;
    };
    std::vector<Run> runs;

    AttributedString() = default;
    AttributedString(std::string text) {  // NOLINT: plain text converts
        Run run;
        run.text = std::move(text);
        runs.push_back(std::move(run));
    }
    AttributedString(const char* text) : AttributedString(std::string(text)) {}  // NOLINT

    AttributedString& append(Run run) {
        runs.push_back(std::move(run));
        return *this;
    }
    std::string plainText() const {
        std::string s;
        for (const auto& r : runs) s += r.text;
        return s;
    }
};

}  // namespace platform::gfx
