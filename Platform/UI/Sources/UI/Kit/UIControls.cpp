#include <UI/ImageView.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Core/NotificationCenter.h>
#include <Runtime/Clock.h>
#include <UI/KeyboardNotifications.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace platform::ui {

// --- image

std::optional<UIImage> UIImage::named(std::string_view name, const Bundle& bundle) {
    auto image = imageNamed(name, bundle);
    if (!image) return std::nullopt;
    return UIImage(std::move(*image));
}

namespace {

// The stored bitmap turned upright: each displayed pixel reads the stored pixel its orientation
// maps there.
gfx::Image uprightImage(const gfx::Image& stored, gfx::ImageOrientation orientation) {
    using O = gfx::ImageOrientation;
    if (orientation == O::up || stored.isNull()) return stored;
    const int w = stored.pixelWidth(), h = stored.pixelHeight();
    const bool quarter = orientation == O::left || orientation == O::right ||
                         orientation == O::leftMirrored || orientation == O::rightMirrored;
    const int dw = quarter ? h : w, dh = quarter ? w : h;
    gfx::Image upright(dw, dh, stored.scale());
    const std::uint32_t* from = stored.data();
    std::uint32_t* to = upright.mutableData();
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case O::up:
                    break;
                case O::upMirrored:
                    sx = w - 1 - x;
                    break;
                case O::down:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case O::downMirrored:
                    sy = h - 1 - y;
                    break;
                case O::left:  // stored turned a quarter clockwise: shown a quarter the other way
                    sx = w - 1 - y, sy = x;
                    break;
                case O::leftMirrored:  // the stored rows are the shown columns
                    sx = y, sy = x;
                    break;
                case O::right:
                    sx = y, sy = h - 1 - x;
                    break;
                case O::rightMirrored:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
            }
            to[std::size_t(y) * std::size_t(dw) + std::size_t(x)] =
                from[std::size_t(sy) * std::size_t(w) + std::size_t(sx)];
        }
    }
    return upright;
}

}  // namespace

UIImage::UIImage(gfx::Image stored, Orientation orientation, RenderingMode mode)
    : image_(uprightImage(stored, orientation)), orientation_(orientation), mode_(mode) {
    if (orientation_ != Orientation::up) stored_ = std::move(stored);
}

std::optional<UIImage> UIImage::withData(std::span<const std::uint8_t> bytes, double scale) {
    auto image = gfx::Image::decode(bytes, scale);
    if (!image) return std::nullopt;
    return UIImage(std::move(*image), gfx::exifOrientation(bytes));
}

std::optional<UIImage> UIImage::withContentsOfFile(const std::filesystem::path& file, double scale) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return withData(bytes, scale);
}

UIImage UIImage::animated(std::vector<gfx::Image> frames, double duration) {
    UIImage image(frames.empty() ? gfx::Image() : frames.front());
    image.frames_ = std::move(frames);
    image.duration_ = duration;
    return image;
}

// --- label

UILabel::UILabel(gfx::Rect frame) : UIView(std::make_shared<ContentLayer>(), frame) {}

void UILabel::setText(std::string text) {
    if (text == text_.string() && text_ == NSAttributedString(text)) return;
    text_ = NSAttributedString(std::move(text));
    refresh();
}

void UILabel::setAttributedText(NSAttributedString text) {
    text_ = std::move(text);
    refresh();
}

void UILabel::setFont(gfx::Font font) {
    font_ = font;
    refresh();
}

void UILabel::setTextColor(gfx::Color color) {
    textColor_ = color;
    refresh();
}

void UILabel::setTextAlignment(NSTextAlignment alignment) {
    alignment_ = alignment;
    refresh();
}

void UILabel::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    refresh();
}

void UILabel::setLineBreakMode(NSLineBreakMode mode) {
    lineBreakMode_ = mode;
    refresh();
}

void UILabel::setEnabled(bool enabled) {
    enabled_ = enabled;
    refresh();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSizeToFitWidth_ = adjusts;
    refresh();
}

void UILabel::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    refresh();
}

gfx::TextLayoutOptions UILabel::options(std::optional<double> width) const {
    gfx::Color color = enabled_ ? textColor_ : textColor_.opacity(0.45);
    auto o = textLayoutOptions(text_, font_, color, width, numberOfLines_, lineBreakMode_);
    if (!text_.paragraphStyle()) {
        bool rtl = effectiveUserInterfaceLayoutDirection() == UIUserInterfaceLayoutDirection::rightToLeft;
        switch (alignment_) {
            case NSTextAlignment::center:
                o.alignment = gfx::TextAlignment::center;
                break;
            case NSTextAlignment::right:
                o.alignment = gfx::TextAlignment::trailing;
                break;
            case NSTextAlignment::natural:
                o.alignment = rtl ? gfx::TextAlignment::trailing : gfx::TextAlignment::leading;
                break;
            default:
                o.alignment = gfx::TextAlignment::leading;
                break;
        }
    }
    return o;
}

gfx::Rect UILabel::textRect(gfx::Rect bounds, int) const {
    return bounds;
}

std::shared_ptr<const gfx::TextLayout> UILabel::textLayout() const {
    gfx::Rect r = textRect(bounds(), numberOfLines_);
    if (!layout_ || layoutSize_ != r.size) {
        layout_ = makeLayout(r.size);
        layoutSize_ = r.size;
    }
    return layout_;
}

namespace {

gfx::AttributedString scaledText(gfx::AttributedString text, double scale) {
    for (auto& run : text.runs) {
        if (run.font) run.font = run.font->withSize(run.font->size * scale);
        run.kerning *= scale;
    }
    return text;
}

// The word that needs the widest line, measured in `font`.
std::string widestWord(const std::string& text, const gfx::Font& font) {
    std::string widest;
    double widestWidth = -1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \t\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            std::string word = text.substr(start, end - start);
            gfx::TextLayoutOptions o;
            o.font = font;
            double width = gfx::TextLayout(word, o).size().width;
            if (width > widestWidth) widest = std::move(word), widestWidth = width;
        }
        start = end + 1;
    }
    return widest;
}

}  // namespace

std::shared_ptr<const gfx::TextLayout> UILabel::makeLayout(gfx::Size size) const {
    auto layoutAt = [&](double scale) {
        auto o = options(size.width);
        o.font = o.font.withSize(o.font.size * scale);
        o.lineSpacing *= scale;
        return std::make_shared<gfx::TextLayout>(scaledText(text_.graphicsText(), scale), o);
    };
    if (!adjustsFontSizeToFitWidth_ || text_.length() == 0 || size.width <= 0 || font_.size <= 0)
        return layoutAt(1);
    std::string word = widestWord(text_.string(), font_);
    auto fits = [&](const gfx::TextLayout& layout, double scale) {
        if (layout.isTruncated()) return false;
        if (numberOfLines_ != 1 && size.height > 0 && layout.size().height > size.height + 0.5) return false;
        gfx::TextLayoutOptions o;
        o.font = font_.withSize(font_.size * scale);
        return gfx::TextLayout(word, o).size().width <= size.width + 0.01;
    };
    auto full = layoutAt(1);
    if (fits(*full, 1)) return full;
    // The largest scale that fits, to a hundredth of a point.
    double low = std::max(minimumScaleFactor_, std::min(1.0, 1 / font_.size)), high = 1;
    auto best = layoutAt(low);
    if (!fits(*best, low)) return best;
    while ((high - low) * font_.size > 0.01) {
        double mid = (low + high) / 2;
        auto candidate = layoutAt(mid);
        if (fits(*candidate, mid))
            low = mid, best = std::move(candidate);
        else
            high = mid;
    }
    return best;
}

gfx::Point UILabel::textOrigin() const {
    gfx::Rect r = textRect(bounds(), numberOfLines_);
    double h = textLayout()->size().height;
    return {r.minX(), r.minY() + (r.height() - h) / 2};
}

std::optional<std::size_t> UILabel::characterIndex(gfx::Point p) const {
    if (text_.length() == 0) return std::nullopt;
    auto layout = textLayout();
    gfx::Point o = textOrigin();
    gfx::Point local{p.x - o.x, p.y - o.y};
    auto index = layout->characterIndex(local);
    if (!index) return std::nullopt;
    // Only within the character's own box: not beside a short line or below the last one.
    gfx::Rect box = layout->characterRect(*index);
    if (!box.inset(gfx::EdgeInsets::all(-0.5)).contains(local)) return std::nullopt;
    // The layout counts scalars; the text's ranges count UTF-16 code units.
    return utf16::fromScalar(text_.string(), *index);
}

const AttributeValue* UILabel::attribute(const std::string& name, gfx::Point p) const {
    auto index = characterIndex(p);
    return index ? text_.attribute(name, *index) : nullptr;
}

std::optional<double> UILabel::baselineOffset(bool first) const {
    if (text_.length() == 0) return std::nullopt;
    if (bounds().width() > 0) {
        auto layout = textLayout();
        return textOrigin().y + (first ? layout->firstBaseline() : layout->lastBaseline());
    }
    std::optional<double> width;
    if (numberOfLines_ != 1 && preferredMaxLayoutWidth > 0) width = preferredMaxLayoutWidth;
    gfx::TextLayout layout(text_.graphicsText(), options(width));
    return first ? layout.firstBaseline() : layout.lastBaseline();
}

gfx::Size UILabel::sizeThatFits(gfx::Size size) const {
    std::optional<double> width;
    if (numberOfLines_ != 1 && size.width > 0) width = size.width;
    if (measured_ && measured_->first == width) return measured_->second;
    gfx::TextLayout layout(text_.graphicsText(), options(width));
    gfx::Size s = layout.size();
    measured_.emplace(width, gfx::Size{std::ceil(s.width), std::ceil(s.height)});
    return measured_->second;
}

gfx::Size UILabel::intrinsicContentSize() const {
    gfx::Size size = text_.length() == 0
                         ? gfx::Size{0, 0}
                         : sizeThatFits({numberOfLines_ != 1 ? preferredMaxLayoutWidth : 0, 0});
    reportedSize_ = size;
    return size;
}

void UILabel::layoutSubviews() {
    // The bounds change only how the text is drawn. The natural size changes with what is set
    // directly (the wrapping width): the superview lays out again only then. (Layout may read the
    // new size during this pass already; what it read before is what counts.)
    auto reported = reportedSize_;
    UIView::layoutSubviews();
    layout_.reset();
    showText();
    if (reported && intrinsicContentSize() != *reported) invalidateIntrinsicContentSize();
}

void UILabel::refresh() {
    layout_.reset();
    measured_.reset();
    showText();
    invalidateIntrinsicContentSize();
}

void UILabel::showText() {
    if (text_.length() == 0) {
        contentLayer().setNodeContent(std::monostate{});
    } else {
        auto layout = textLayout();
        contentLayer().setNodeContent(TextContent{layout, textOrigin()});
    }
}

// --- image view

UIImageView::UIImageView(gfx::Rect frame) : UIView(std::make_shared<ContentLayer>(), frame) {
    isUserInteractionEnabled = false;
}

UIImageView::UIImageView(std::optional<UIImage> image) : UIImageView(gfx::Rect{}) {
    if (image) setFrame({{0, 0}, image->size()});
    setImage(std::move(image));
}

void UIImageView::setImage(std::optional<UIImage> image) {
    image_ = std::move(image);
    frame_ = 0;
    if (image_ && image_->frames().size() > 1) {
        animationStart_ = Clock::shared()->uptime();
        scheduleFrame();
    }
    refresh();
    invalidateIntrinsicContentSize();
}

void UIImageView::setHighlightedImage(std::optional<UIImage> image) {
    highlightedImage_ = std::move(image);
    refresh();
}

void UIImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    refresh();
}

void UIImageView::startAnimating() {
    if (animationImages.empty()) return;
    animating_ = true;
    animationStart_ = Clock::shared()->uptime();
    frame_ = 0;
    scheduleFrame();
    refresh();
}

void UIImageView::stopAnimating() {
    animating_ = false;
    frameTimer_.stop();
    refresh();
}

void UIImageView::scheduleFrame() {
    // Frames follow the clock: each step shows the frame for the time elapsed since the start.
    bool sequence = animating_ && !animationImages.empty();
    std::size_t count = sequence ? animationImages.size() : image_ ? image_->frames().size() : 0;
    if (count < 2 && !sequence) return;
    double duration =
        sequence ? (animationDuration > 0 ? animationDuration : double(count) / 30) : image_->duration();
    double step = duration / double(count);
    if (step <= 0) return;
    frameTimer_.start(step, [this, count, duration, step, sequence] {
        double elapsed = Clock::shared()->uptime() - animationStart_;
        if (sequence && animationRepeatCount > 0 && elapsed >= duration * animationRepeatCount) {
            stopAnimating();
            return;
        }
        frame_ = std::size_t(std::floor(std::fmod(elapsed, duration) / step + 1e-9)) % count;
        refresh();
        scheduleFrame();
    });
}

const gfx::Image* UIImageView::currentImage(std::optional<gfx::Color>& templateColor) const {
    const UIImage* shown = nullptr;
    if (animating_ && !animationImages.empty())
        shown = &animationImages[frame_ % animationImages.size()];
    else if (highlighted_ && highlightedImage_)
        shown = &*highlightedImage_;
    else if (image_)
        shown = &*image_;
    if (!shown) return nullptr;
    if (shown->renderingMode() == UIImage::RenderingMode::alwaysTemplate) templateColor = tintColor();
    if (!shown->frames().empty() && !(animating_ && !animationImages.empty()))
        return &shown->frames()[frame_ % shown->frames().size()];
    return &shown->image();
}

gfx::Size UIImageView::intrinsicContentSize() const {
    if (!image_) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return image_->size();
}

void UIImageView::layoutSubviews() {
    UIView::layoutSubviews();
    refresh();
}

void UIImageView::refresh() {
    std::optional<gfx::Color> tint;
    const gfx::Image* image = currentImage(tint);
    if (!image || image->isNull()) {
        contentLayer().setNodeContent(std::monostate{});
        return;
    }
    gfx::Rect b{0, 0, bounds().width(), bounds().height()};
    gfx::Size s = image->size();
    gfx::Rect dest = b;
    auto place = [&](double ux, double uy) {
        dest = {ux * (b.width() - s.width), uy * (b.height() - s.height), s.width, s.height};
    };
    switch (contentMode()) {
        case UIViewContentMode::scaleToFill:
        case UIViewContentMode::redraw:
            break;
        case UIViewContentMode::scaleAspectFit:
        case UIViewContentMode::scaleAspectFill: {
            if (s.width <= 0 || s.height <= 0) break;
            double k = contentMode() == UIViewContentMode::scaleAspectFit
                           ? std::min(b.width() / s.width, b.height() / s.height)
                           : std::max(b.width() / s.width, b.height() / s.height);
            dest = {(b.width() - s.width * k) / 2, (b.height() - s.height * k) / 2, s.width * k,
                    s.height * k};
            break;
        }
        case UIViewContentMode::center:
            place(0.5, 0.5);
            break;
        case UIViewContentMode::top:
            place(0.5, 0);
            break;
        case UIViewContentMode::bottom:
            place(0.5, 1);
            break;
        case UIViewContentMode::left:
            place(0, 0.5);
            break;
        case UIViewContentMode::right:
            place(1, 0.5);
            break;
        case UIViewContentMode::topLeft:
            place(0, 0);
            break;
        case UIViewContentMode::topRight:
            place(1, 0);
            break;
        case UIViewContentMode::bottomLeft:
            place(0, 1);
            break;
        case UIViewContentMode::bottomRight:
            place(1, 1);
            break;
    }
    contentLayer().setNodeContent(ImageContent{*image, dest, tint});
}

// --- control

UIControl::UIControl(gfx::Rect frame) : UIView(frame) {}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
    stateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

UIControlState UIControl::state() const {
    unsigned s = 0;
    if (highlighted_) s |= unsigned(UIControlState::highlighted);
    if (!enabled_) s |= unsigned(UIControlState::disabled);
    if (selected_) s |= unsigned(UIControlState::selected);
    return UIControlState(s);
}

std::size_t UIControl::addTarget(UIControlEvents events, Action action) {
    targets_.push_back({++nextTarget_, events, std::move(action)});
    return nextTarget_;
}

void UIControl::removeTarget(std::size_t id) {
    std::erase_if(targets_, [id](auto& t) { return t.id == id; });
}

void UIControl::sendActions(UIControlEvents events) {
    auto keep = shared_from_this();
    auto targets = targets_;
    for (auto& t : targets)
        if (intersects(t.events, events)) t.action(*this);
}

UIView* UIControl::hitTest(gfx::Point p, const UIEvent* event) {
    return UIView::hitTest(p, event);
}

bool UIControl::reaches(const UITouch& touch) const {
    return bounds().inset(gfx::EdgeInsets::all(-kTouchSlop)).contains(touch.location(this));
}

void UIControl::touchesBegan(const TouchSet& touches, const UIEvent& event) {
    if (!enabled_) return UIView::touchesBegan(touches, event);
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActions(touches.front()->tapCount > 1 ? UIControlEvents::touchDown | UIControlEvents::touchDownRepeat
                                              : UIControlEvents::touchDown);
}

void UIControl::touchesMoved(const TouchSet& touches, const UIEvent& event) {
    if (!tracking_) return UIView::touchesMoved(touches, event);
    bool inside = reaches(*touches.front());
    UIControlEvents events = inside ? UIControlEvents::touchDragInside : UIControlEvents::touchDragOutside;
    if (inside != touchInside_)
        events = events | (inside ? UIControlEvents::touchDragEnter : UIControlEvents::touchDragExit);
    touchInside_ = inside;
    setHighlighted(inside);
    sendActions(events);
}

void UIControl::touchesEnded(const TouchSet& touches, const UIEvent& event) {
    if (!tracking_) return UIView::touchesEnded(touches, event);
    bool inside = reaches(*touches.front());
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActions(inside ? UIControlEvents::touchUpInside | UIControlEvents::primaryActionTriggered
                       : UIControlEvents::touchUpOutside);
}

void UIControl::touchesCancelled(const TouchSet& touches, const UIEvent& event) {
    if (!tracking_) return UIView::touchesCancelled(touches, event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActions(UIControlEvents::touchCancel);
}

// --- button

UIButton::UIButton(gfx::Rect frame, ButtonType type)
    : UIControl(frame),
      titleLabel_(std::make_shared<UILabel>()),
      imageView_(std::make_shared<UIImageView>()),
      type_(type) {
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->isUserInteractionEnabled = false;
    addSubview(imageView_);
    addSubview(titleLabel_);
    stateDidChange();
}

template <class T>
std::optional<T> UIButton::lookup(const std::map<unsigned, T>& table, UIControlState state) const {
    // The exact state, then its parts (disabled, selected, highlighted), then normal.
    if (auto it = table.find(unsigned(state)); it != table.end()) return it->second;
    for (unsigned part : {unsigned(UIControlState::disabled), unsigned(UIControlState::selected),
                          unsigned(UIControlState::highlighted)})
        if (unsigned(state) & part)
            if (auto it = table.find(part); it != table.end()) return it->second;
    if (auto it = table.find(0); it != table.end()) return it->second;
    return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
    if (title)
        titles_[unsigned(state)] = *title;
    else
        titles_.erase(unsigned(state));
    stateDidChange();
}

std::optional<std::string> UIButton::title(UIControlState state) const {
    if (auto a = lookup(attributedTitles_, state)) return a->string();
    return lookup(titles_, state);
}

void UIButton::setTitleColor(std::optional<gfx::Color> color, UIControlState state) {
    if (color)
        titleColors_[unsigned(state)] = *color;
    else
        titleColors_.erase(unsigned(state));
    stateDidChange();
}

std::optional<gfx::Color> UIButton::titleColor(UIControlState state) const {
    return lookup(titleColors_, state);
}

void UIButton::setImage(std::optional<UIImage> image, UIControlState state) {
    if (image)
        images_[unsigned(state)] = *image;
    else
        images_.erase(unsigned(state));
    stateDidChange();
}

std::optional<UIImage> UIButton::image(UIControlState state) const {
    return lookup(images_, state);
}

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, UIControlState state) {
    if (title)
        attributedTitles_[unsigned(state)] = *title;
    else
        attributedTitles_.erase(unsigned(state));
    stateDidChange();
}

void UIButton::stateDidChange() {
    UIControlState s = state();
    if (auto a = lookup(attributedTitles_, s))
        titleLabel_->setAttributedText(*a);
    else
        titleLabel_->setText(lookup(titles_, s).value_or(""));
    auto color = lookup(titleColors_, s);
    titleLabel_->setTextColor(color.value_or(tintColor()));
    imageView_->setImage(lookup(images_, s));
    bool highlighted = isHighlighted(), system = type_ == ButtonType::system;
    bool ownTitleLook = titleColors_.count(unsigned(UIControlState::highlighted)) ||
                        attributedTitles_.count(unsigned(UIControlState::highlighted));
    bool ownImageLook = images_.count(unsigned(UIControlState::highlighted));
    titleLabel_->setAlpha(highlighted && system && !ownTitleLook ? 0.5 : 1);
    imageView_->setAlpha(highlighted && (system || adjustsImageWhenHighlighted) && !ownImageLook ? 0.5 : 1);
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

gfx::Size UIButton::intrinsicContentSize() const {
    gfx::Size image = imageView_->image() ? imageView_->image()->size() : gfx::Size{};
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->intrinsicContentSize();
    if (!imageView_->image())
        image = {};
    else
        image = {image.width + imageEdgeInsets.horizontal(), image.height + imageEdgeInsets.vertical()};
    if (!titleLabel_->text().empty())
        title = {title.width + titleEdgeInsets.horizontal(), title.height + titleEdgeInsets.vertical()};
    return {image.width + title.width + contentEdgeInsets.horizontal(),
            std::max(image.height, title.height) + contentEdgeInsets.vertical()};
}

void UIButton::layoutSubviews() {
    UIControl::layoutSubviews();
    gfx::Rect content = bounds().inset(contentEdgeInsets);
    gfx::Size image = imageView_->image() ? imageView_->image()->size() : gfx::Size{};
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->intrinsicContentSize();
    double available = std::max(0.0, content.width() - image.width);
    if (title.width > available && titleLabel_->numberOfLines() != 1) {
        // A title of several lines wraps within the room left and takes the height of its lines.
        double wrapped =
            titleLabel_->sizeThatFits({std::max(0.0, available - titleEdgeInsets.horizontal()), 0}).height;
        title.height = std::min(wrapped + titleEdgeInsets.vertical(), content.height());
    }
    title.width = std::min(title.width, available);
    double total = image.width + title.width;
    double x = content.minX() + (content.width() - total) / 2;
    imageView_->setFrame(
        gfx::Rect{x, content.midY() - image.height / 2, image.width, image.height}.inset(imageEdgeInsets));
    titleLabel_->setFrame(
        gfx::Rect{x + image.width, content.midY() - title.height / 2, title.width, title.height}.inset(
            titleEdgeInsets));
}

// --- text input

namespace {
// The editing core counts bytes of UTF-8; ranges given out count UTF-16 code units.
std::size_t charIndex(const std::string& s, std::size_t byte) {
    return utf16::fromByte(s, byte);
}
std::size_t byteIndex(const std::string& s, std::size_t unit, bool roundUp = false) {
    return utf16::toByte(s, unit, roundUp);
}
}  // namespace

UITextInputView::UITextInputView(gfx::Rect frame, bool multiline)
    : UIControl(frame), core_({}, multiline), label_(std::make_shared<UILabel>()) {
    label_->isUserInteractionEnabled = false;
    label_->setNumberOfLines(multiline ? 0 : 1);
    addSubview(label_);
    core_.shouldChange = [this](TextRange bytes, std::string_view replacement) {
        const std::string& t = core_.text();
        NSRange range{charIndex(t, bytes.location), charIndex(t, bytes.end()) - charIndex(t, bytes.location)};
        return shouldChange(range, std::string(replacement));
    };
    core_.onChange = [this](const std::string&) {
        refresh();
        didChange();
        sendActions(UIControlEvents::editingChanged);
    };
    refresh();
}

void UITextInputView::setText(std::string text) {
    core_.setText(std::move(text));
    refresh();
}

void UITextInputView::setFont(gfx::Font font) {
    label_->setFont(font);
    invalidateIntrinsicContentSize();
}

NSRange UITextInputView::selectedRange() const {
    const std::string& t = core_.text();
    auto sel = core_.selection();
    std::size_t a = charIndex(t, sel.location);
    return {a, charIndex(t, sel.end()) - a};
}

void UITextInputView::setSelectedRange(NSRange range) {
    const std::string& t = core_.text();
    std::size_t a = byteIndex(t, range.location),
                b = range.length ? std::max(a, byteIndex(t, range.end(), true)) : a;
    core_.select({a, b - a});
}

void UITextInputView::insertText(const std::string& text) {
    if (!isFirstResponder()) return;
    if (!core_.multiline && text == "\n") return returnKey();
    core_.insert(text);
}

void UITextInputView::deleteBackward() {
    if (isFirstResponder()) core_.deleteBackward();
}

void UITextInputView::returnKey() {
    if (!isFirstResponder()) return;
    if (core_.multiline) {
        core_.insert("\n");
        return;
    }
    if (shouldReturn())
        sendActions(UIControlEvents::editingDidEndOnExit | UIControlEvents::primaryActionTriggered);
}

bool UITextInputView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !window() || !shouldBeginEditing()) return false;
    if (!UIControl::becomeFirstResponder()) return false;
    platform::NotificationCenter::defaultCenter().post(core_.multiline
                                                           ? UITextViewTextDidBeginEditingNotification
                                                           : UITextFieldTextDidBeginEditingNotification,
                                                       this);
    window()->keyboard().show();
    didBeginEditing();
    sendActions(UIControlEvents::editingDidBegin);
    return true;
}

bool UITextInputView::resignFirstResponder() {
    UIWindow* w = window();
    bool wasEditing = w && (w->firstResponder() == this || w->firstResponder() == nullptr);
    if (isFirstResponder() && !shouldEndEditing()) return false;
    UIControl::resignFirstResponder();
    if (!wasEditing) return true;
    if (w && !dynamic_cast<UITextInputView*>(w->firstResponder())) w->keyboard().hide();
    didEndEditing();
    sendActions(UIControlEvents::editingDidEnd);
    return true;
}

void UITextInputView::touchesEnded(const TouchSet& touches, const UIEvent& event) {
    UIControl::touchesEnded(touches, event);
    if (isEnabled() && bounds().contains(touches.front()->location(this))) becomeFirstResponder();
}

gfx::Size UITextInputView::intrinsicContentSize() const {
    gfx::TextLayoutOptions options;
    options.font = label_->font();
    double line = std::ceil(gfx::TextLayout("X", options).size().height);
    return {kNoIntrinsicMetric, line + textContainerInset.vertical()};
}

void UITextInputView::layoutSubviews() {
    UIControl::layoutSubviews();
    gfx::Rect r = bounds().inset(textContainerInset);
    if (core_.multiline) r.size.height = std::max(r.height(), 0.0);
    label_->setFrame(r);
}

void UITextInputView::refresh() {
    const std::string& t = core_.text();
    if (t.empty() && placeholder) {
        NSAttributedString shown(*placeholder,
                                 {{NSAttributedStringKey::foregroundColor, gfx::Color::gray().opacity(0.7)}});
        label_->setAttributedText(shown);
    } else if (isSecureTextEntry) {
        std::string dots;
        for (std::size_t i = 0, n = TextEditingCore::characterCount(t); i < n; ++i) dots += "\u2022";
        label_->setText(dots);
    } else {
        label_->setText(t);
    }
}

void UITextField::didBeginEditing() {
    if (delegate) delegate->textFieldDidBeginEditing(*this);
}
void UITextField::didEndEditing() {
    if (delegate) delegate->textFieldDidEndEditing(*this);
}
void UITextField::didChange() {}
bool UITextField::shouldReturn() {
    return !delegate || delegate->textFieldShouldReturn(*this);
}

}  // namespace platform::ui
