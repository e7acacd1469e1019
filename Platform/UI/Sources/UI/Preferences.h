#pragma once

#include <UI/ContentModifier.h>
#include <UI/ViewHost.h>

#include <Runtime/Guard.h>

namespace platform::ui {

namespace detail {

// Sets the view's value for a key, replacing what its content handed up for that key.
template <PreferenceKey K>
class SetPreference final : public ContentModifier {
public:
    SetPreference(AnyView c, typename K::Value v) : ContentModifier(std::move(c)), value_(std::move(v)) {}
    bool isTransparent() const override { return true; }
    void preferences(PreferenceValues& values, Element&) const override { values.set<K>(value_); }

private:
    typename K::Value value_;
};

template <PreferenceKey K>
class TransformPreference final : public ContentModifier {
public:
    TransformPreference(AnyView c, std::function<void(typename K::Value&)> t)
        : ContentModifier(std::move(c)), transform_(std::move(t)) {}
    bool isTransparent() const override { return true; }
    void preferences(PreferenceValues& values, Element&) const override {
        auto v = values.get<K>();
        transform_(v);
        values.set<K>(std::move(v));
    }

private:
    std::function<void(typename K::Value&)> transform_;
};

// Calls the action after the update in which the content's value for the key changed (and after the
// first one), then passes the value up unchanged.
template <PreferenceKey K>
requires std::equality_comparable<typename K::Value>
class OnPreferenceChange final : public ContentModifier {
public:
    OnPreferenceChange(AnyView c, std::function<void(const typename K::Value&)> a)
        : ContentModifier(std::move(c)), action_(std::move(a)) {}
    bool isTransparent() const override { return true; }
    void preferences(PreferenceValues& values, Element& e) const override {
        auto now = values.get<K>();
        auto* last = std::any_cast<typename K::Value>(&e.data());
        if (last && *last == now) return;
        e.data() = now;
        e.host().enqueueAfterUpdate(platform::guard(e.weak_from_this(), [now](Element& self) {
            if (auto* current = dynamic_cast<const OnPreferenceChange*>(self.primitive()))
                current->action_(now);
        }));
    }

private:
    std::function<void(const typename K::Value&)> action_;
};

// A view built from the content's value for a key, over or under the content.
template <PreferenceKey K>
class PreferenceReader final : public ContentModifier {
public:
    PreferenceReader(AnyView c, std::function<AnyView(const typename K::Value&)> make, bool above)
        : ContentModifier(std::move(c)), make_(std::move(make)), above_(above) {}
    Size sizeThatFits(ProposedSize p, Element& e) const override { return measure(units(e, 0), p); }
    void place(const Rect& frame, ProposedSize p, Element& e) const override {
        placeUnits(units(e, 0), frame, p, {}, e.safeArea());
        // The secondary view depends on the content's preferences, known once the content is placed.
        auto content = e.children().empty() ? nullptr : e.children()[0];
        auto value = content ? content->preferences().template get<K>() : K::defaultValue();
        e.reconcile({ContentModifier::content(), make_(value)});
        placeUnits(units(e, 1), frame, frame.size, {}, e.safeArea());
    }
    std::vector<Element*> drawingOrder(Element& e) const override {
        std::vector<Element*> order;
        for (const auto& c : e.children()) order.push_back(c.get());
        if (!above_ && order.size() == 2) std::swap(order[0], order[1]);
        return order;
    }
    bool buildsChildrenInLayout() const override { return true; }

private:
    std::function<AnyView(const typename K::Value&)> make_;
    bool above_;
};

}  // namespace detail

template <PreferenceKey K>
Modifier preference(typename K::Value value) {
    return Modifier([value](AnyView c) { return AnyView(detail::SetPreference<K>(std::move(c), value)); });
}

template <PreferenceKey K>
Modifier transformPreference(std::function<void(typename K::Value&)> transform) {
    return Modifier(
        [transform](AnyView c) { return AnyView(detail::TransformPreference<K>(std::move(c), transform)); });
}

template <PreferenceKey K>
Modifier onPreferenceChange(std::function<void(const typename K::Value&)> action) {
    return Modifier(
        [action](AnyView c) { return AnyView(detail::OnPreferenceChange<K>(std::move(c), action)); });
}

template <PreferenceKey K>
Modifier backgroundPreferenceValue(std::function<AnyView(const typename K::Value&)> make) {
    return Modifier(
        [make](AnyView c) { return AnyView(detail::PreferenceReader<K>(std::move(c), make, false)); });
}

template <PreferenceKey K>
Modifier overlayPreferenceValue(std::function<AnyView(const typename K::Value&)> make) {
    return Modifier(
        [make](AnyView c) { return AnyView(detail::PreferenceReader<K>(std::move(c), make, true)); });
}

}  // namespace platform::ui
