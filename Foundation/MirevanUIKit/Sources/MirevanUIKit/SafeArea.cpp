#include <MirevanUIKit/SafeArea.h>

#include <UI/Modifiers.h>
#include <UI/Shapes.h>
#include <UI/StateObject.h>

#include <Runtime/Guard.h>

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
