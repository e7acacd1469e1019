#include <MirevanUIKit/SafeArea.h>

#include <MirevanUIKit/AppearanceModifiers.h>

#include <UI/GeometryReader.h>
#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/StateObject.h>

#include <Runtime/Guard.h>

#include <algorithm>
#include <cmath>

namespace mirevan {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
ui::Modifier safeAreaPadding(gfx::EdgeInsets insets) {
    return ui::Modifier([insets](ui::AnyView content) {
        return content |
               ui::safeAreaInset(ui::Edge::top, ui::Color::clear() | ui::frame(std::nullopt, insets.top)) |
               ui::safeAreaInset(ui::Edge::bottom,
                                 ui::Color::clear() | ui::frame(std::nullopt, insets.bottom)) |
               ui::safeAreaInset(ui::Edge::leading,
                                 ui::Color::clear() | ui::frame(insets.leading, std::nullopt)) |
               ui::safeAreaInset(ui::Edge::trailing,
                                 ui::Color::clear() | ui::frame(insets.trailing, std::nullopt));
    });
}

namespace {

double safeAreaComponent(const gfx::EdgeInsets& insets, ui::Edge edge) {
    switch (edge) {
        case ui::Edge::top:
            return insets.top;
        case ui::Edge::leading:
            return insets.leading;
        case ui::Edge::bottom:
            return insets.bottom;
        case ui::Edge::trailing:
            return insets.trailing;
    }
    return 0;
}

// Halves away from zero.
gfx::EdgeInsets roundedInsets(const gfx::EdgeInsets& i) {
    return {std::round(i.top), std::round(i.leading), std::round(i.bottom), std::round(i.trailing)};
}

}  // namespace

ui::Modifier readSafeAreaInsets(ui::SafeAreaRegions regions,
                                std::function<void(const std::optional<gfx::EdgeInsets>&)> onChange) {
    return measureGeometry<gfx::EdgeInsets>(
        [regions](const ui::GeometryProxy& proxy) -> std::optional<gfx::EdgeInsets> {
            return proxy.deviceSafeAreaInsets(regions);
        },
        std::nullopt, std::move(onChange));
}

ui::AnyView SafeAreaReader::body() const {
    auto state = safeAreaInsets;
    return content(state.get().value_or(gfx::EdgeInsets{})) |
           readSafeAreaInsets(regions, [state](const std::optional<gfx::EdgeInsets>& insets) {
               state.set(insets ? std::optional<gfx::EdgeInsets>(roundedInsets(*insets)) : std::nullopt);
           });
}

ui::Modifier keyboardAvoidingPadding(ui::Edge edge, double minimum, double spacing) {
    return ui::Modifier([edge, minimum, spacing](ui::AnyView view) {
        return ui::AnyView(SafeAreaReader(ui::SafeAreaRegions::all, [=](const gfx::EdgeInsets& s) {
            return ui::AnyView(SafeAreaReader(ui::SafeAreaRegions::keyboard, [=](const gfx::EdgeInsets& k) {
                // The view ends up `k` + max(minimum, s − k + spacing) from the screen's edge: the keyboard
                // still holds it off, the device's inset only through the padding. It is laid out at the
                // safe edge, `s` from the screen's edge already, so the padding makes up the rest (never
                // less than `spacing`). Reaching into the inset instead would centre a view of fixed size
                // in the band it gains.
                double se = safeAreaComponent(s, edge), ke = safeAreaComponent(k, edge);
                double length = ke + std::max(minimum, se - ke + spacing) - se;
                return view | ui::padding(ui::EdgeSet(edge), length);
            }));
        }));
    });
}

namespace {
using Action = std::function<void(const ui::DragGesture::Value&)>;

// A drag from no distance at all, alongside the view's own gestures: its first change is the touch
// going down. One recognizer per view identity, so an update during a touch does not cut it off.
struct TouchRecognizer {
    Action began, moved, ended;
    bool isTouchBegan = false;
    ui::GesturePtr gesture;

    void changed(const ui::DragGesture::Value& v) {
        if (!isTouchBegan) {
            isTouchBegan = true;
            if (began) began(v);
        } else if (moved) {
            moved(v);
        }
    }
    void finished(const ui::DragGesture::Value& v) {
        isTouchBegan = false;
        if (ended) ended(v);
    }
};

struct TouchDetecting {
    ui::AnyView content;
    Action began, moved, ended;
    ui::StateObject<TouchRecognizer> recognizer{[] { return std::make_shared<TouchRecognizer>(); }};

    ui::AnyView body() const {
        const auto& r = recognizer.get();
        r->began = began, r->moved = moved, r->ended = ended;
        if (!r->gesture) {
            std::weak_ptr<TouchRecognizer> weak = r;
            r->gesture = ui::share(ui::DragGesture(0)
                                       .onChanged(platform::guard(weak, &TouchRecognizer::changed))
                                       .onEnded(platform::guard(weak, &TouchRecognizer::finished)));
        }
        return content | ui::simultaneousGesture(r->gesture);
    }
};

ui::Modifier touches(Action began, Action moved, Action ended) {
    return ui::Modifier([=](ui::AnyView content) {
        return ui::AnyView(TouchDetecting{content, began, moved, ended});
    });
}
}  // namespace

ui::Modifier onTouchesBegan(Action action) {
    return touches(std::move(action), {}, {});
}
ui::Modifier onTouchesMoved(Action action) {
    return touches({}, std::move(action), {});
}
ui::Modifier onTouchesEnded(Action action) {
    return touches({}, {}, std::move(action));
}

}  // namespace mirevan
