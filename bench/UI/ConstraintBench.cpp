// Constraint layout of a screen of about 300 constraints (20 rows of an icon, a title and a badge
// in a column): solving it from scratch, a drag that moves one edit variable of the solver, the
// same drag as a constraint constant changed between layout passes, and switching a set of 40
// constraints off and on again. Then a screen of ordinary size: a controller in a navigation
// controller with about 45 views (labels among them), whose bottom bar follows the keyboard (one
// constant) and whose header switches between a compact and an expanded set.
#include <UI/Kit/Controllers/UINavigationController.h>
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/Solver.h>
#include <UI/Kit/UIControls.h>
#include <UI/Kit/UIWindow.h>

#include <Runtime/ManualClock.h>

#include <benchmark/benchmark.h>

#include <optional>

using namespace platform;
using namespace platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr int kRows = 20;

struct Screen {
    ManualClockScope clock;
    Window surface{Window::Configuration{{390, 844}, 1, {}}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<UIView> root = std::make_shared<UIView>(gfx::Rect{0, 0, 390, 844});
    std::vector<LayoutConstraintPtr> all, badgeWidths;
    LayoutConstraintPtr firstTop;

    Screen() { window->addSubview(root); }
    ~Screen() { LayoutConstraint::deactivate(all); }

    std::shared_ptr<UIView> add(UIView& parent) {
        auto v = std::make_shared<UIView>();
        v->translatesAutoresizingMaskIntoConstraints = false;
        parent.addSubview(v);
        return v;
    }
    void keep(std::vector<LayoutConstraintPtr> made) { all.insert(all.end(), made.begin(), made.end()); }

    void build() {
        std::shared_ptr<UIView> previous;
        for (int i = 0; i < kRows; ++i) {
            auto row = add(*root), icon = add(*row), title = add(*row), badge = add(*row), detail = add(*row);
            keep(makeConstraints(*row, [&](ConstraintMaker& make) {
                make.left().right().equalToSuperview().inset(16);
                make.height().greaterThanOrEqualTo(44);
            }));
            auto top = makeConstraints(*row, [&](ConstraintMaker& make) {
                if (previous)
                    make.top().equalTo(anchors(*previous).bottom).offset(8);
                else
                    make.top().equalTo(safeAreaLayoutGuide(*root)).offset(8);
            });
            if (!previous) firstTop = top.front();
            keep(top);
            keep(makeConstraints(*icon, [&](ConstraintMaker& make) {
                make.left().equalToSuperview().offset(12);
                make.centerY().equalToSuperview();
                make.width().height().equalTo(24);
            }));
            keep(makeConstraints(*badge, [&](ConstraintMaker& make) {
                make.right().equalToSuperview().inset(12);
                make.centerY().equalTo(*icon);
                make.height().equalTo(20);
            }));
            auto widths = makeConstraints(
                *badge, [&](ConstraintMaker& make) { make.width().greaterThanOrEqualTo(20 + i % 4 * 6); });
            badgeWidths.insert(badgeWidths.end(), widths.begin(), widths.end());
            keep(widths);
            keep(makeConstraints(*title, [&](ConstraintMaker& make) {
                make.left().equalTo(anchors(*icon).right).offset(8);
                make.right().lessThanOrEqualTo(anchors(*badge).left).offset(-8);
                make.top().equalToSuperview().offset(6);
                make.height().equalTo(18);
            }));
            keep(makeConstraints(*detail, [&](ConstraintMaker& make) {
                make.left().right().equalTo(*title);
                make.top().equalTo(anchors(*title).bottom).offset(2);
                make.bottom().equalToSuperview().inset(6);
            }));
            previous = row;
        }
        root->layoutIfNeeded();
    }
};

void BM_SolveScreenFromScratch(benchmark::State& state) {
    std::size_t constraints = 0;
    std::optional<Screen> screen;
    for (auto _ : state) {
        state.PauseTiming();  // taking the last screen down is not part of it
        screen.reset();
        screen.emplace();
        state.ResumeTiming();
        screen->build();
        constraints = screen->all.size();
        benchmark::DoNotOptimize(screen->root->subviews().back()->frame());
    }
    state.counters["constraints"] = static_cast<double>(constraints);
}
BENCHMARK(BM_SolveScreenFromScratch)->Unit(benchmark::kMillisecond);

// The solver alone: a chain of 300 constraints whose head follows a dragged edit variable.
void BM_EditVariableDrag(benchmark::State& state) {
    solver::Solver s;
    std::vector<solver::Variable> tops;
    for (int i = 0; i < 100; ++i) tops.emplace_back("top" + std::to_string(i));
    for (int i = 1; i < 100; ++i) {
        s.addConstraint({tops[static_cast<std::size_t>(i)], solver::Relation::greaterOrEqual,
                         tops[static_cast<std::size_t>(i - 1)] + 44});
        s.addConstraint({tops[static_cast<std::size_t>(i)], solver::Relation::equal,
                         tops[static_cast<std::size_t>(i - 1)] + 52, solver::strength::fromPriority(500)});
        s.addConstraint({tops[static_cast<std::size_t>(i)], solver::Relation::lessOrEqual, 20000});
    }
    s.addEditVariable(tops[0], solver::strength::fromPriority(999));
    double y = 0;
    for (auto _ : state) {
        y = y > 500 ? 0 : y + 3;
        s.suggestValue(tops[0], y);
        s.updateVariables();
        benchmark::DoNotOptimize(tops.back().value());
    }
}
BENCHMARK(BM_EditVariableDrag)->Unit(benchmark::kMicrosecond);

// The same drag through the views: the first row's top constant changes, then a layout pass.
void BM_ConstantDragWithLayout(benchmark::State& state) {
    Screen screen;
    screen.build();
    double y = 8;
    for (auto _ : state) {
        y = y > 300 ? 8 : y + 3;
        screen.firstTop->setConstant(y);
        screen.root->layoutIfNeeded();
        benchmark::DoNotOptimize(screen.root->subviews().back()->frame());
    }
}
BENCHMARK(BM_ConstantDragWithLayout)->Unit(benchmark::kMicrosecond);

// The badges' minimum widths (one per row, plus the rows' minimum heights) switched off and on.
void BM_DeactivateAndActivateASet(benchmark::State& state) {
    Screen screen;
    screen.build();
    std::vector<LayoutConstraintPtr> set = screen.badgeWidths;
    for (auto& c : screen.all)
        if (c->firstAttribute() == LayoutAttribute::height &&
            c->relation() == LayoutRelation::greaterThanOrEqual)
            set.push_back(c);
    for (auto _ : state) {
        LayoutConstraint::deactivate(set);
        screen.root->layoutIfNeeded();
        LayoutConstraint::activate(set);
        screen.root->layoutIfNeeded();
    }
    state.counters["set"] = static_cast<double>(set.size());
}
BENCHMARK(BM_DeactivateAndActivateASet)->Unit(benchmark::kMicrosecond);

// A profile screen: a header (avatar, name, status), eight setting rows (icon, title, detail,
// toggle) and a bottom bar (field and send button) that follows the keyboard.
class ProfileController : public UIViewController {
public:
    LayoutConstraintPtr barBottom;
    std::vector<LayoutConstraintPtr> compact, expanded;

    void viewDidLoad() override {
        auto& root = *view();
        auto add = [](UIView& parent, std::shared_ptr<UIView> v) {
            v->translatesAutoresizingMaskIntoConstraints = false;
            parent.addSubview(v);
            return v;
        };
        auto label = [&](UIView& parent, const std::string& text) {
            auto l = std::make_shared<UILabel>();
            l->setText(text);
            return add(parent, l);
        };
        auto header = add(root, std::make_shared<UIView>());
        auto avatar = add(*header, std::make_shared<UIView>());
        auto name = label(*header, "Someone with a long name");
        auto status = label(*header, "Last seen recently");
        makeConstraints(*header, [&](ConstraintMaker& make) {
            make.top().equalTo(safeAreaLayoutGuide(root));
            make.left().right().equalToSuperview();
        });
        compact = makeConstraints(*avatar, [&](ConstraintMaker& make) {
            make.left().top().equalToSuperview().offset(16);
            make.size().equalTo(40);
        });
        auto more = makeConstraints(*name, [&](ConstraintMaker& make) {
            make.left().equalTo(anchors(*avatar).right).offset(12);
            make.top().equalTo(*avatar);
            make.right().lessThanOrEqualToSuperview().inset(16);
        });
        compact.insert(compact.end(), more.begin(), more.end());
        more = makeConstraints(*status, [&](ConstraintMaker& make) {
            make.left().equalTo(*name);
            make.top().equalTo(anchors(*name).bottom).offset(2);
            make.bottom().equalToSuperview().inset(12);
        });
        compact.insert(compact.end(), more.begin(), more.end());
        auto centred = [&](UIView& v, const LayoutAnchor& below, double gap) {
            return std::vector<LayoutConstraintPtr>{anchors(v).centerX.equalTo(anchors(*header).centerX),
                                                    anchors(v).top.equalTo(below, gap)};
        };
        for (auto& set :
             {centred(*avatar, anchors(*header).top, 24), centred(*name, anchors(*avatar).bottom, 12),
              centred(*status, anchors(*name).bottom, 2)})
            expanded.insert(expanded.end(), set.begin(), set.end());
        expanded.push_back(anchors(*avatar).width.equalToConstant(96));
        expanded.push_back(anchors(*avatar).height.equalToConstant(96));
        expanded.push_back(anchors(*status).bottom.equalTo(anchors(*header).bottom, -20));

        std::shared_ptr<UIView> previous = header;
        for (int i = 0; i < 8; ++i) {
            auto row = add(root, std::make_shared<UIView>());
            auto icon = add(*row, std::make_shared<UIView>());
            auto title = label(*row, "Setting " + std::to_string(i));
            auto detail = label(*row, i % 2 ? "On" : "Only my contacts");
            auto toggle = add(*row, std::make_shared<UIView>());
            makeConstraints(*row, [&](ConstraintMaker& make) {
                make.top().equalTo(anchors(*previous).bottom);
                make.left().right().equalToSuperview();
                make.height().greaterThanOrEqualTo(52);
            });
            makeConstraints(*icon, [&](ConstraintMaker& make) {
                make.left().equalToSuperview().offset(16);
                make.centerY().equalToSuperview();
                make.size().equalTo(28);
            });
            makeConstraints(*toggle, [&](ConstraintMaker& make) {
                make.right().equalToSuperview().inset(16);
                make.centerY().equalToSuperview();
                make.width().equalTo(51);
                make.height().equalTo(31);
            });
            makeConstraints(*title, [&](ConstraintMaker& make) {
                make.left().equalTo(anchors(*icon).right).offset(12);
                make.top().equalToSuperview().offset(8);
                make.right().lessThanOrEqualTo(anchors(*toggle).left).offset(-8);
            });
            makeConstraints(*detail, [&](ConstraintMaker& make) {
                make.left().equalTo(*title);
                make.top().equalTo(anchors(*title).bottom).offset(2);
                make.right().lessThanOrEqualTo(anchors(*toggle).left).offset(-8);
                make.bottom().equalToSuperview().inset(8);
            });
            previous = row;
        }
        auto bar = add(root, std::make_shared<UIView>());
        auto field = add(*bar, std::make_shared<UIView>());
        auto send = add(*bar, std::make_shared<UIView>());
        makeConstraints(*bar, [&](ConstraintMaker& make) {
            make.left().right().equalToSuperview();
            make.height().equalTo(56);
            make.top().greaterThanOrEqualTo(anchors(*previous).bottom);
        });
        barBottom = makeConstraints(*bar, [&](ConstraintMaker& make) {
                        make.bottom().equalTo(safeAreaLayoutGuide(root));
                    }).front();
        makeConstraints(*send, [&](ConstraintMaker& make) {
            make.right().equalToSuperview().inset(8);
            make.centerY().equalToSuperview();
            make.size().equalTo(40);
        });
        makeConstraints(*field, [&](ConstraintMaker& make) {
            make.left().equalToSuperview().offset(12);
            make.right().equalTo(anchors(*send).left).offset(-8);
            make.top().bottom().equalToSuperview().inset(8);
        });
    }
};

struct ProfileScreen {
    ManualClockScope clock;
    Window surface{Window::Configuration{}};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(surface);
    std::shared_ptr<ProfileController> controller = std::make_shared<ProfileController>();

    ProfileScreen() {
        setRootViewController(*window, std::make_shared<UINavigationController>(controller));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~ProfileScreen() { setRootViewController(*window, nullptr); }
};

std::size_t countViews(const UIView& v) {
    std::size_t n = 1;
    for (auto& s : v.subviews()) n += countViews(*s);
    return n;
}

// The bar follows the keyboard: its bottom constant moves, then the window lays out.
void BM_OrdinaryScreenConstantChange(benchmark::State& state) {
    ProfileScreen screen;
    double y = 0;
    for (auto _ : state) {
        y = y > 300 ? 0 : y + 7;
        screen.controller->barBottom->setConstant(-y);
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(screen.controller->view()->subviews().back()->frame());
    }
    state.counters["views"] = double(countViews(*screen.controller->view()));
}
BENCHMARK(BM_OrdinaryScreenConstantChange)->Unit(benchmark::kMicrosecond);

// The header switches between its compact and its expanded set, then the window lays out.
void BM_OrdinaryScreenSwitchSet(benchmark::State& state) {
    ProfileScreen screen;
    auto& c = *screen.controller;
    bool expanded = false;
    for (auto _ : state) {
        expanded = !expanded;
        LayoutConstraint::deactivate(expanded ? c.compact : c.expanded);
        LayoutConstraint::activate(expanded ? c.expanded : c.compact);
        screen.window->layoutIfNeeded();
        benchmark::DoNotOptimize(c.view()->subviews().front()->frame());
    }
    state.counters["set"] = double(c.compact.size());
}
BENCHMARK(BM_OrdinaryScreenSwitchSet)->Unit(benchmark::kMicrosecond);

}  // namespace
