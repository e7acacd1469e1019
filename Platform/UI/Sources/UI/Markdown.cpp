#include <UI/Markdown.h>

#include <Core/URL.h>

#include <cmark.h>

#include <map>
#include <memory>
#include <string>

namespace platform::ui {

namespace {

struct MarkdownDocumentDeleter {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct MarkdownIteratorDeleter {
    void operator()(cmark_iter* iter) const { cmark_iter_free(iter); }
};

// Turns the tree into runs, keeping the inline attributes of the nodes above each text.
class MarkdownRunBuilder {
public:
    gfx::AttributedString build(cmark_node* document) {
        std::unique_ptr<cmark_iter, MarkdownIteratorDeleter> iter(cmark_iter_new(document));
        for (auto event = cmark_iter_next(iter.get()); event != CMARK_EVENT_DONE;
             event = cmark_iter_next(iter.get()))
            visit(cmark_iter_get_node(iter.get()), event);
        return std::move(result_);
    }

private:
    void visit(cmark_node* node, cmark_event_type event) {
        bool entering = event == CMARK_EVENT_ENTER;
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_TEXT:
                append(cmark_node_get_literal(node));
                break;
            case CMARK_NODE_CODE: {
                auto saved = attributes_;
                attributes_[kCodeAttribute] = "1";
                append(cmark_node_get_literal(node));
                attributes_ = std::move(saved);
                break;
            }
            case CMARK_NODE_SOFTBREAK:
                append(" ");
                break;
            case CMARK_NODE_LINEBREAK:
                append("\n");
                break;
            case CMARK_NODE_EMPH:
                toggle(kEmphasisAttribute, entering, "1");
                break;
            case CMARK_NODE_STRONG:
                toggle(kStrongAttribute, entering, "1");
                break;
            case CMARK_NODE_LINK: {
                std::string destination = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
                if (entering) {
                    auto url = URL::parse(destination);
                    if (!url || url->scheme().empty())
                        throw MarkdownError("The link \"" + destination + "\" is not an absolute address");
                }
                toggle(kLinkAttribute, entering, destination);
                break;
            }
            case CMARK_NODE_CODE_BLOCK:
                blockBreak();
                append(cmark_node_get_literal(node));
                break;
            case CMARK_NODE_PARAGRAPH:
            case CMARK_NODE_HEADING:
                if (entering) blockBreak();
                break;
            default:
                break;
        }
    }
    void toggle(const char* name, bool entering, std::string value) {
        if (entering)
            attributes_[name] = std::move(value);
        else
            attributes_.erase(name);
    }
    void blockBreak() {
        if (!result_.runs.empty()) append("\n");
    }
    void append(const char* text) {
        if (!text || !*text) return;
        auto& runs = result_.runs;
        if (!runs.empty() && runs.back().attributes == attributes_) {
            runs.back().text += text;
            return;
        }
        gfx::AttributedString::Run run;
        run.text = text;
        run.attributes = attributes_;
        runs.push_back(std::move(run));
    }

    gfx::AttributedString result_;
    std::map<std::string, std::string> attributes_;
};

}  // namespace

gfx::AttributedString markdownAttributedString(std::string_view markdown) {
    std::unique_ptr<cmark_node, MarkdownDocumentDeleter> document(
        cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT | CMARK_OPT_VALIDATE_UTF8));
    if (!document) throw MarkdownError("The text could not be read as Markdown");
    return MarkdownRunBuilder().build(document.get());
}

}  // namespace platform::ui
