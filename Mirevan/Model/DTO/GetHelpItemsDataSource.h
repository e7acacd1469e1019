#pragma once

#include <Core/Coding.h>
#include <Core/URL.h>

#include <string>
#include <vector>

namespace mirevan {

// The help contacts of the settings' get-help screen.
struct GetHelpItemsDataSource {
    struct Phone {
        std::string title;
        std::string number;

        template <class Coder>
        void coding(Coder& c) {
            c("title", title);
            c("number", number);
        }
    };

    struct WebHelp {
        std::string title;
        platform::URL link;

        // A URL has no empty value to start from, so the fields are read in place.
        static WebHelp decode(const platform::Decoder& decoder) {
            const auto c = decoder.container();
            return {c.decode<std::string>("title"), c.decode<platform::URL>("link")};
        }
        template <class Coder>
        void coding(Coder& c) {
            c("title", title);
            c("link", link);
        }
    };

    // The answer of "get_help". Read only.
    struct HelpDataModel {
        static constexpr std::string_view codingTypeName = "HelpDataModel";

        std::vector<std::string> titleList;
        Phone phone;
        WebHelp webHelp;
        WebHelp webChat;

        static HelpDataModel decode(const platform::Decoder& decoder) {
            const auto c = decoder.container();
            return {c.decode<std::vector<std::string>>("help_titles"), c.decode<Phone>("phone"),
                    c.decode<WebHelp>("web_help"), c.decode<WebHelp>("web_chat")};
        }
        template <class Coder>
        void coding(Coder& c) {
            c("help_titles", titleList);
            c("phone", phone);
            c("web_help", webHelp);
            c("web_chat", webChat);
        }
    };
};

}  // namespace mirevan
