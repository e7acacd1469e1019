#include <UI/Collection/UICollectionView.h>
#include <UI/Collection/UICollectionViewDiffableDataSource.h>
#include <UI/Collection/UICollectionViewFlowLayout.h>
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/UIControls.h>

#include <Runtime/ManualClock.h>

#include <gtest/gtest.h>

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

// The object-layer screen of the package's README, as it stands there.
// A section header and a cell build their subviews and constraints in their initialisers.
class SectionHeader : public ui::UICollectionReusableView {
public:
    SectionHeader() {
        addSubview(title);
        ui::makeConstraints(*title, [](ui::ConstraintMaker& make) {
            make.left().equalToSuperview().offset(16);
            make.centerY().equalToSuperview();
        });
    }
    std::shared_ptr<ui::UILabel> title = std::make_shared<ui::UILabel>();
};

class TopicCell : public ui::UICollectionViewCell {
public:
    TopicCell() {
        contentView().addSubview(name);
        ui::makeConstraints(*name, [](ui::ConstraintMaker& make) {
            make.left().right().equalToSuperview().inset(16);
            make.centerY().equalToSuperview();
        });
    }
    std::shared_ptr<ui::UILabel> name = std::make_shared<ui::UILabel>();
};

// A screen in a navigation controller: a list with section headers over a bar pinned to the bottom.
class TopicsVC : public ui::UIViewController {
public:
    void viewDidLoad() override {
        navigationItem().title = "Topics";
        auto layout = std::make_shared<ui::UICollectionViewFlowLayout>();
        layout->itemSize = {390, 56};
        layout->headerReferenceSize = {390, 32};
        collection = std::make_shared<ui::UICollectionView>(gfx::Rect{}, layout);
        collection->registerCell<TopicCell>("topic");
        collection->registerSupplementaryView<SectionHeader>(
            ui::UICollectionViewFlowLayout::kElementKindSectionHeader, "header");
        view()->addSubview(collection);
        view()->addSubview(bottomBar);
        ui::makeConstraints(*bottomBar, [&](ui::ConstraintMaker& make) {
            make.left().right().equalToSuperview();
            make.bottom().equalTo(ui::safeAreaLayoutGuide(*view()));
            make.height().equalTo(56);
        });
        ui::makeConstraints(*collection, [&](ui::ConstraintMaker& make) {
            make.top().left().right().equalToSuperview();
            make.bottom().equalTo(ui::anchors(*bottomBar).top);
        });

        source = ui::UICollectionViewDiffableDataSource<int, std::string>::make(
            collection, [](ui::UICollectionView& view, ui::IndexPath path, const std::string& topic) {
                auto cell = std::static_pointer_cast<TopicCell>(view.dequeueReusableCell("topic", path));
                cell->name->setText(topic);
                return cell;
            });
        source->supplementaryViewProvider = [](ui::UICollectionView& view, const std::string& kind,
                                               ui::IndexPath path) {
            auto header = std::static_pointer_cast<SectionHeader>(
                view.dequeueReusableSupplementaryView(kind, "header", path));
            header->title->setText(path.section == 0 ? "Pinned" : "All topics");
            return header;
        };
        ui::NSDiffableDataSourceSnapshot<int, std::string> snapshot;
        snapshot.appendSections({0, 1});
        snapshot.appendItems({"Travel", "Books"}, 0);
        snapshot.appendItems({"Music", "Films", "Games"}, 1);
        source->apply(snapshot, false);
    }

    std::shared_ptr<ui::UICollectionView> collection;
    std::shared_ptr<ui::UIView> bottomBar = std::make_shared<ui::UIView>();
    std::shared_ptr<ui::UICollectionViewDiffableDataSource<int, std::string>> source;
};

TEST(ViewControllerListScreen, TheReadmeScreenWorksAsWritten) {
    platform::ManualClockScope clock;
    ui::Window surface;
    auto window = std::make_shared<ui::UIWindow>(surface);

    auto nav = std::make_shared<ui::UINavigationController>(std::make_shared<TopicsVC>());
    ui::setRootViewController(*window, nav);
    window->layoutAndDisplay();

    auto& screen = static_cast<TopicsVC&>(*nav->topViewController());
    EXPECT_EQ(screen.bottomBar->frame(), gfx::Rect(0, 844 - 34 - 56, 390, 56))
        << "pinned above the home indicator";
    EXPECT_EQ(screen.collection->frame(), gfx::Rect(0, 0, 390, 844 - 34 - 56));

    const auto& kind = ui::UICollectionViewFlowLayout::kElementKindSectionHeader;
    auto header = std::static_pointer_cast<SectionHeader>(screen.collection->supplementaryView(kind, {0, 0}));
    ASSERT_TRUE(header);
    gfx::Rect headerOnScreen = header->convert(header->bounds(), nullptr);
    EXPECT_EQ(headerOnScreen.minY(), 47 + ui::UINavigationBar::kHeight) << "the list starts below the bar";
    EXPECT_EQ(header->title->frame().minX(), 16);
    EXPECT_EQ(header->title->frame().size, header->title->intrinsicContentSize()) << "not truncated";
    EXPECT_GT(header->title->frame().width(), 0);

    auto cell = std::static_pointer_cast<TopicCell>(screen.collection->cellForItem({1, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->name->text(), "Games");
    EXPECT_EQ(cell->contentView().frame(), cell->bounds());
    EXPECT_EQ(cell->name->frame().minX(), 16);
    EXPECT_EQ(cell->name->frame().width(), 390 - 32);
}

}  // namespace
