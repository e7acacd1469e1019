#include <UI/TextFields.h>

#include <UI/ContentModifier.h>
#include <UI/Node.h>
#include <UI/ScrollView.h>
#include <UI/Text.h>
#include <UI/ViewHost.h>

#include <Runtime/Guard.h>

#include <cmath>

namespace platform::ui {

struct detail::TextInputModel {
    TextInputModel(TextInputSystem& system, TextInput::Kind kind, std::string text)
        : input(system, kind, std::move(text)) {}
    TextInput input;
    // Set when focus arrives: the next layout brings the input into view.
    bool revealOnLayout = false;
};

namespace {

std::shared_ptr<detail::TextInputModel> modelOf(Element& e) {
    auto* m = std::any_cast<std::shared_ptr<detail::TextInputModel>>(&e.data());
    return m ? *m : nullptr;
}

double finiteOr(std::optional<double> v, double fallback) {
    return v && std::isfinite(*v) ? *v : fallback;
}

}  // namespace

TextInputView::TextInputView(TextInput::Kind kind, std::string placeholder, Binding<std::string> text)
    : kind_(kind),
      placeholder_(std::move(placeholder)),
      text_(std::move(text)),
      link_(std::make_shared<std::weak_ptr<detail::TextInputModel>>()) {}

TextInputView& TextInputView::shouldChange(std::function<bool(TextRange, std::string_view)> hook) {
    shouldChange_ = std::move(hook);
    return *this;
}

TextInputView& TextInputView::maximumLength(std::size_t characters) {
    maximumLength_ = characters;
    return *this;
}

void TextInputView::children(std::vector<AnyView>& out) const {
    auto model = link_->lock();
    std::string shown = model ? model->input.displayText() : text_.get();
    if (shown.empty()) {
        // The placeholder also gives an empty one-line input the height of a line.
        out.push_back(Text(placeholder_.empty() ? std::string(" ") : placeholder_) |
                      foregroundColor(gfx::Color::gray().opacity(0.6)));
    } else if (kind_ == TextInput::Kind::editor) {
        out.push_back(Text(shown));
    } else {
        out.push_back(Text(shown) | lineLimit(1));
    }
}

Size TextInputView::sizeThatFits(ProposedSize proposal, Element& element) const {
    auto units = element.layoutChildren();
    if (kind_ == TextInput::Kind::editor) {
        Size content = ContentModifier::measure(units, {proposal.width, std::nullopt});
        return {finiteOr(proposal.width, content.width), finiteOr(proposal.height, content.height)};
    }
    // A field takes the width offered and the height of its line.
    Size content = ContentModifier::measure(units, {std::nullopt, std::nullopt});
    return {finiteOr(proposal.width, content.width), content.height};
}

void TextInputView::place(const Rect& frame, ProposedSize, Element& element) const {
    bool editor = kind_ == TextInput::Kind::editor;
    ProposedSize inner{frame.width(), std::nullopt};
    for (Element* u : element.layoutChildren()) {
        Size s = u->sizeThatFits(inner);
        double y = editor ? frame.minY() : frame.minY() + (frame.height() - s.height) / 2;
        u->place({{frame.minX(), y}, {std::min(s.width, frame.width()), s.height}}, inner,
                 element.safeArea());
    }
    // Keyboard avoidance inside a scroll view: a newly focused input scrolls into what stays visible.
    auto model = modelOf(element);
    if (model && model->revealOnLayout && model->input.isFirstResponder()) {
        model->revealOnLayout = false;
        for (Element* a = element.parent(); a; a = a->parent())
            if (ScrollView::core(*a)) {
                ScrollView::reveal(*a, frame);
                break;
            }
    }
}

void TextInputView::configureNode(Node& node, Element& element) const {
    std::weak_ptr<detail::TextInputModel> weak = modelOf(element);
    if (element.environment().get<IsEnabledKey>())
        node.onTap = platform::guard(weak, [](detail::TextInputModel& m) { m.input.becomeFirstResponder(); });
    node.accessibilityLabel = kind_ == TextInput::Kind::secure ? placeholder_ : text_.get();
}

void TextInputView::mounted(Element& element) const {
    element.data() = std::make_shared<detail::TextInputModel>(element.host().textInput(), kind_, text_.get());
    connect(element);
}

void TextInputView::updated(Element& element, const Primitive&) const {
    connect(element);
}

void TextInputView::unmounted(Element& element) const {
    if (auto m = modelOf(element)) m->input.resignFirstResponder();
    element.data().reset();
}

void TextInputView::connect(Element& element) const {
    auto model = modelOf(element);
    if (!model) return;
    *link_ = model;
    std::weak_ptr<detail::TextInputModel> weakModel = model;
    std::weak_ptr<Element> weakElement = element.weak_from_this();
    TextInput& input = model->input;

    input.editor.shouldChange = shouldChange_;
    input.editor.maximumLength = maximumLength_;
    input.editor.onChange = [text = text_, invalidate = platform::guard(weakElement, &Element::invalidate)](
                                const std::string& value) mutable {
        text.set(value);
        invalidate();
    };
    // The binding is the truth: a change made elsewhere replaces what is being edited.
    if (std::string bound = text_.get(); bound != input.editor.text()) input.editor.setText(std::move(bound));

    const EnvironmentValues& env = element.environment();
    auto submit = env.get<detail::SubmitActionKey>();
    input.onSubmit = [submit, resign = platform::guard(weakModel, [](detail::TextInputModel& m) {
                                  m.input.resignFirstResponder();
                              })]() mutable {
        if (submit) submit();
        resign();
    };
    auto link = env.get<detail::FocusLinkKey>();
    input.onFocusChange = [link, reveal = platform::guard(weakModel, [](detail::TextInputModel& m) {
                                     m.revealOnLayout = true;
                                 })](bool focused) mutable {
        if (focused) reveal();
        if (link) link->setFocused(focused);
    };

    // Focus asked for by the binding (or taken away by disabling) moves once the update is done.
    bool enabled = env.get<IsEnabledKey>();
    std::optional<bool> want;
    if (link)
        want = link->isFocused() && enabled;
    else if (!enabled && input.isFirstResponder())
        want = false;
    if (want && *want != input.isFirstResponder()) {
        element.host().enqueueAfterUpdate(
            platform::guard(weakModel, [focus = *want](detail::TextInputModel& m) {
                if (focus)
                    m.input.becomeFirstResponder();
                else
                    m.input.resignFirstResponder();
            }));
    }
}

Modifier focused(Binding<bool> isFocused) {
    auto link = std::make_shared<const detail::FocusLink>(detail::FocusLink{
        [isFocused] { return isFocused.get(); }, [isFocused](bool on) { isFocused.set(on); }});
    return environment<detail::FocusLinkKey>(link);
}

Modifier onSubmit(std::function<void()> action) {
    return transformEnvironment([action](EnvironmentValues& env) {
        auto outer = env.get<detail::SubmitActionKey>();
        env.set<detail::SubmitActionKey>([action, outer] {
            if (action) action();
            if (outer) outer();
        });
    });
}

}  // namespace platform::ui
