#pragma once

#include <Reactive/AnyPublisher.h>
#include <Reactive/ObservableObject.h>
#include <Reactive/Published.h>
#include <UI/AnyView.h>
#include <UI/State.h>
#include <UI/StateObject.h>

#include <memory>

namespace mirevan {

// The fill of the current story's bar, 0…1.
class StoryProgressProviding : public platform::ObservableObject {
public:
    virtual double progressValue() const = 0;
};

class ConstantStoryProgress final : public StoryProgressProviding {
public:
    explicit ConstantStoryProgress(double progressValue) : progressValue_(progressValue) {}
    double progressValue() const override { return progressValue_; }

private:
    const double progressValue_;
};

// Follows a publisher for as long as it lives; 0 until the first value.
class PublishedStoryProgress final : public StoryProgressProviding {
public:
    explicit PublishedStoryProgress(platform::AnyPublisher<double, platform::Never> publisher);
    double progressValue() const override { return progress.value(); }

    platform::Published<double> progress{this, 0.0};
};

// A row of segment bars over a sequence of stories: finished stories full, the current one filled by
// the progress object, later ones empty. Bars share the row's width.
struct StoriesProgressView {
    static constexpr double kSpacing = 5;
    static constexpr double kBarHeight = 5;

    int itemsCount = 0;
    int currentItem = 0;
    platform::ui::ObservedObject<StoryProgressProviding> currentProgress;
    platform::ui::State<double> currentItemProgress{0};

    StoriesProgressView(int itemsCount, int currentItem,
                        std::shared_ptr<StoryProgressProviding> currentProgress)
        : itemsCount(itemsCount), currentItem(currentItem), currentProgress(std::move(currentProgress)) {}

    // The fill of bar `index`, before the cap at 1.
    double fill(int index) const;
    platform::ui::AnyView body() const;
};

}  // namespace mirevan
