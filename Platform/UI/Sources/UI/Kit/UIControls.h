#pragma once

#include <UI/Kit/ContentLayer.h>
#include <UI/Kit/NSAttributedString.h>
#include <UI/Kit/UIView.h>
#include <UI/MainTimer.h>
#include <UI/TextEditingCore.h>

#include <Graphics/Image.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {
class Bundle;
}

namespace platform::ui {

// --- images

// An image with how it is drawn: in its own colours or as a template filled with the tint colour.
// A bitmap stored turned (a camera's photo with its EXIF orientation) keeps that form beside the
// upright one that is drawn and measured.
class UIImage {
public:
    enum class RenderingMode { automatic, alwaysOriginal, alwaysTemplate };
    using Orientation = gfx::ImageOrientation;
    UIImage() = default;
    explicit UIImage(gfx::Image image, RenderingMode mode = RenderingMode::automatic)
        : image_(std::move(image)), mode_(mode) {}
    UIImage(gfx::Image stored, Orientation orientation, RenderingMode mode = RenderingMode::automatic);
    // The bundle's image named `name` (`imageNamed`, UI/ImageView.h).
    static std::optional<UIImage> named(std::string_view name, const Bundle& bundle);
    // An animated image: frames shown in turn over `duration` seconds.
    static UIImage animated(std::vector<gfx::Image> frames, double duration);
    // Decoded with the orientation of its EXIF block; nothing for bytes that are unreadable or over
    // the decode limits.
    static std::optional<UIImage> withData(std::span<const std::uint8_t> bytes, double scale = 1);
    static std::optional<UIImage> withContentsOfFile(const std::filesystem::path& file, double scale = 1);

    // Upright, as drawn.
    const gfx::Image& image() const { return image_; }
    // As stored, before the orientation turns it.
    const gfx::Image& storedImage() const { return orientation_ == Orientation::up ? image_ : stored_; }
    Orientation imageOrientation() const { return orientation_; }
    double scale() const { return image_.scale(); }
    gfx::Size size() const { return image_.size(); }
    RenderingMode renderingMode() const { return mode_; }
    UIImage withRenderingMode(RenderingMode mode) const {
        UIImage copy = *this;
        copy.mode_ = mode;
        return copy;
    }
    const std::vector<gfx::Image>& frames() const { return frames_; }
    double duration() const { return duration_; }
    friend bool operator==(const UIImage& a, const UIImage& b) {
        return a.image_.data() == b.image_.data() && a.mode_ == b.mode_ && a.orientation_ == b.orientation_ &&
               a.frames_.size() == b.frames_.size();
    }

private:
    gfx::Image image_;
    gfx::Image stored_;  // only when turned
    Orientation orientation_ = Orientation::up;
    RenderingMode mode_ = RenderingMode::automatic;
    std::vector<gfx::Image> frames_;
    double duration_ = 0;
};

// --- label

// Text in one or more lines: plain or attributed, drawn with the same text layout that its
// character hit tests use. The text is centred vertically in `textRect`.
class UILabel : public UIView {
public:
    explicit UILabel(gfx::Rect frame = {});

    std::string text() const { return text_.string(); }
    void setText(std::string text);
    // Without attributes of its own, a text takes the label's font, colour and alignment.
    const NSAttributedString& attributedText() const { return text_; }
    void setAttributedText(NSAttributedString text);
    gfx::Font font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 0: as many lines as needed.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    // The width at which a multi-line label wraps when asked for its intrinsic size.
    double preferredMaxLayoutWidth = 0;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // When the text does not fit the bounds in `numberOfLines` lines (a line too many, a word wider
    // than a line, or too tall), the font shrinks as little as makes it fit, down to
    // `minimumScaleFactor` of its size (0: down to 1 point); past that it truncates.
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    gfx::Size intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    // Where the text is laid out within `bounds` (override to inset it).
    virtual gfx::Rect textRect(gfx::Rect bounds, int numberOfLines) const;

    // The layout as drawn, and its top-left corner in the label.
    std::shared_ptr<const gfx::TextLayout> textLayout() const;
    gfx::Point textOrigin() const;
    // The character whose drawn box holds `p` (label coordinates), as an offset in UTF-16 code units
    // of the text; nothing beside or below the text.
    std::optional<std::size_t> characterIndex(gfx::Point p) const;
    // The attribute `name` of the character under `p`.
    const AttributeValue* attribute(const std::string& name, gfx::Point p) const;
    // How far the first or last line's baseline lies below the label's top, as drawn (at the
    // natural size before the label has one); none without text.
    std::optional<double> baselineOffset(bool first) const;

    void layoutSubviews() override;

protected:
    void refresh();

private:
    gfx::TextLayoutOptions options(std::optional<double> width) const;
    // The layout in `size`, shrunk to fit when the label adjusts its font size.
    std::shared_ptr<const gfx::TextLayout> makeLayout(gfx::Size size) const;
    void showText();
    ContentLayer& contentLayer() const { return static_cast<ContentLayer&>(layer()); }
    NSAttributedString text_;
    gfx::Font font_ = gfx::Font::system(17);
    gfx::Color textColor_ = gfx::Color::black();
    NSTextAlignment alignment_ = NSTextAlignment::natural;
    int numberOfLines_ = 1;
    NSLineBreakMode lineBreakMode_ = NSLineBreakMode::byTruncatingTail;
    bool enabled_ = true;
    bool adjustsFontSizeToFitWidth_ = false;
    double minimumScaleFactor_ = 0;
    mutable std::shared_ptr<const gfx::TextLayout> layout_;
    mutable gfx::Size layoutSize_{-1, -1};
    // The last size measured, by the width it wrapped at: layout asks for it on every pass.
    mutable std::optional<std::pair<std::optional<double>, gfx::Size>> measured_;
    // The natural size layout last read: a layout pass reports a change against it.
    mutable std::optional<gfx::Size> reportedSize_;
};

// --- image view

class UIImageView : public UIView {
public:
    explicit UIImageView(gfx::Rect frame = {});
    explicit UIImageView(std::optional<UIImage> image);

    const std::optional<UIImage>& image() const { return image_; }
    void setImage(std::optional<UIImage> image);
    const std::optional<UIImage>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Frames played in turn by startAnimating (an animated image plays by itself).
    std::vector<UIImage> animationImages;
    double animationDuration = 0;
    int animationRepeatCount = 0;  // 0: for ever
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    gfx::Size intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size) const override { return intrinsicContentSize(); }
    void layoutSubviews() override;
    void tintColorDidChange() override { refresh(); }

private:
    void refresh();
    void scheduleFrame();
    const gfx::Image* currentImage(std::optional<gfx::Color>& templateColor) const;
    ContentLayer& contentLayer() const { return static_cast<ContentLayer&>(layer()); }
    std::optional<UIImage> image_, highlightedImage_;
    bool highlighted_ = false;
    bool animating_ = false;
    double animationStart_ = 0;
    std::size_t frame_ = 0;
    MainTimer frameTimer_;
};

// --- controls

enum class UIControlEvents : unsigned {
    none = 0,
    touchDown = 1u << 0,
    touchDownRepeat = 1u << 1,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchDragEnter = 1u << 4,
    touchDragExit = 1u << 5,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    primaryActionTriggered = 1u << 13,
    editingDidBegin = 1u << 16,
    editingChanged = 1u << 17,
    editingDidEnd = 1u << 18,
    editingDidEndOnExit = 1u << 19,
    allTouchEvents = 0xfffu,
    allEditingEvents = 0xf0000u,
};
constexpr UIControlEvents operator|(UIControlEvents a, UIControlEvents b) {
    return UIControlEvents(unsigned(a) | unsigned(b));
}
constexpr bool intersects(UIControlEvents a, UIControlEvents b) {
    return (unsigned(a) & unsigned(b)) != 0;
}

enum class UIControlState : unsigned { normal = 0, highlighted = 1, disabled = 2, selected = 4 };
constexpr UIControlState operator|(UIControlState a, UIControlState b) {
    return UIControlState(unsigned(a) | unsigned(b));
}

// A view that tracks touches and sends actions for control events (target-action). Highlighted
// while a touch is down within reach of it (its bounds widened by kTouchSlop).
class UIControl : public UIView {
public:
    static constexpr double kTouchSlop = 70;
    using Action = std::function<void(UIControl&)>;
    explicit UIControl(gfx::Rect frame = {});

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    UIControlState state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    // Returns an id for removeTarget.
    std::size_t addTarget(UIControlEvents events, Action action);
    void removeTarget(std::size_t id);
    void sendActions(UIControlEvents events);

    UIView* hitTest(gfx::Point p, const UIEvent* event) override;
    bool preventsAncestorTaps() const override { return true; }
    void touchesBegan(const TouchSet& touches, const UIEvent& event) override;
    void touchesMoved(const TouchSet& touches, const UIEvent& event) override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const UIEvent& event) override;

protected:
    // Refreshes the look for the state (subclasses).
    virtual void stateDidChange() {}

private:
    struct Target {
        std::size_t id;
        UIControlEvents events;
        Action action;
    };
    bool reaches(const UITouch& touch) const;
    std::vector<Target> targets_;
    std::size_t nextTarget_ = 0;
    bool enabled_ = true, selected_ = false, highlighted_ = false, tracking_ = false, touchInside_ = false;
};

// A control with a title and an image per state, a title label and an image view laid out side by
// side (image first) within the content insets. A custom button (what a frame makes) shows its
// states only as told; a system button fades its title and image while highlighted.
class UIButton : public UIControl {
public:
    enum class ButtonType { custom, system };
    explicit UIButton(gfx::Rect frame = {}, ButtonType type = ButtonType::custom);
    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, UIControlState state = UIControlState::normal);
    std::optional<std::string> title(UIControlState state) const;
    void setTitleColor(std::optional<gfx::Color> color, UIControlState state = UIControlState::normal);
    std::optional<gfx::Color> titleColor(UIControlState state) const;
    void setImage(std::optional<UIImage> image, UIControlState state = UIControlState::normal);
    std::optional<UIImage> image(UIControlState state) const;
    void setAttributedTitle(std::optional<NSAttributedString> title,
                            UIControlState state = UIControlState::normal);
    std::optional<std::string> currentTitle() const { return title(state()); }

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    gfx::EdgeInsets contentEdgeInsets;
    gfx::EdgeInsets titleEdgeInsets;
    gfx::EdgeInsets imageEdgeInsets;
    // Dims the image while highlighted (when no highlighted image is set); a system button's title
    // dims too (when no highlighted title colour is set).
    bool adjustsImageWhenHighlighted = true;

    gfx::Size intrinsicContentSize() const override;
    gfx::Size sizeThatFits(gfx::Size) const override { return intrinsicContentSize(); }
    void layoutSubviews() override;
    void tintColorDidChange() override { stateDidChange(); }

protected:
    void stateDidChange() override;

private:
    template <class T>
    std::optional<T> lookup(const std::map<unsigned, T>& table, UIControlState state) const;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, NSAttributedString> attributedTitles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, UIImage> images_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    ButtonType type_;
};

// --- text input

class UITextField;

// Lets an owner follow and steer editing; every hook is optional.
class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    // `range` is in characters of the current text.
    virtual bool shouldChangeCharacters(UITextField&, NSRange range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual void textFieldDidChangeSelection(UITextField&) {}
    virtual bool textFieldShouldClear(UITextField&) { return true; }
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
};

// A one-line editable text (or several lines for a text view) on the shared editing core; edits
// arrive while it is first responder (insertText, deleteBackward, the return key).
class UITextInputView : public UIControl {
public:
    UITextInputView(gfx::Rect frame, bool multiline);

    std::string text() const { return core_.text(); }
    void setText(std::string text);
    std::optional<std::string> placeholder;
    gfx::Font font() const { return label_->font(); }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return label_->textColor(); }
    void setTextColor(gfx::Color color) { label_->setTextColor(color); }
    NSTextAlignment textAlignment() const { return label_->textAlignment(); }
    void setTextAlignment(NSTextAlignment a) { label_->setTextAlignment(a); }
    gfx::EdgeInsets textContainerInset;
    bool isEditable = true;
    bool isSecureTextEntry = false;
    NSRange selectedRange() const;
    void setSelectedRange(NSRange range);
    TextEditingCore& editingCore() { return core_; }
    bool isEditing() const { return isFirstResponder(); }

    // What the keyboard sends.
    void insertText(const std::string& text);
    void deleteBackward();
    // The return key; a multi-line view inserts a line break.
    void returnKey();

    std::shared_ptr<UIView> inputAccessoryView() const override { return accessory_; }
    void setInputAccessoryView(std::shared_ptr<UIView> view) { accessory_ = std::move(view); }
    bool canBecomeFirstResponder() const override { return isEditable && isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, const UIEvent& event) override;

    gfx::Size intrinsicContentSize() const override;
    void layoutSubviews() override;

protected:
    virtual bool shouldBeginEditing() { return true; }
    virtual void didBeginEditing() {}
    virtual bool shouldEndEditing() { return true; }
    virtual void didEndEditing() {}
    virtual bool shouldChange(NSRange range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual void didChange() {}
    virtual bool shouldReturn() { return true; }
    void refresh();
    const std::shared_ptr<UILabel>& label() const { return label_; }

private:
    TextEditingCore core_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> accessory_;
};

class UITextField : public UITextInputView {
public:
    explicit UITextField(gfx::Rect frame = {}) : UITextInputView(frame, false) {}
    UITextFieldDelegate* delegate = nullptr;

protected:
    bool shouldBeginEditing() override { return !delegate || delegate->textFieldShouldBeginEditing(*this); }
    void didBeginEditing() override;
    bool shouldEndEditing() override { return !delegate || delegate->textFieldShouldEndEditing(*this); }
    void didEndEditing() override;
    bool shouldChange(NSRange range, const std::string& replacement) override {
        return !delegate || delegate->shouldChangeCharacters(*this, range, replacement);
    }
    void didChange() override;
    bool shouldReturn() override;
};

class UITextView;

class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual bool textViewShouldEndEditing(UITextView&) { return true; }
    virtual void textViewDidEndEditing(UITextView&) {}
    virtual bool shouldChangeText(UITextView&, NSRange range, const std::string& replacement) {
        (void)range, (void)replacement;
        return true;
    }
    virtual void textViewDidChange(UITextView&) {}
};

class UITextView : public UITextInputView {
public:
    explicit UITextView(gfx::Rect frame = {}) : UITextInputView(frame, true) {
        textContainerInset = {8, 0, 8, 0};
    }
    UITextViewDelegate* delegate = nullptr;

protected:
    bool shouldBeginEditing() override { return !delegate || delegate->textViewShouldBeginEditing(*this); }
    void didBeginEditing() override {
        if (delegate) delegate->textViewDidBeginEditing(*this);
    }
    bool shouldEndEditing() override { return !delegate || delegate->textViewShouldEndEditing(*this); }
    void didEndEditing() override {
        if (delegate) delegate->textViewDidEndEditing(*this);
    }
    bool shouldChange(NSRange range, const std::string& replacement) override {
        return !delegate || delegate->shouldChangeText(*this, range, replacement);
    }
    void didChange() override {
        if (delegate) delegate->textViewDidChange(*this);
    }
};

}  // namespace platform::ui
