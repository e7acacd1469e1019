// Constraint layout of a screen of about 300 constraints (20 rows of an icon, a title and a badge
// in a column): solving it from scratch, a drag that moves one edit variable of the solver, the
// same drag as a constraint constant changed between layout passes, and switching a set of 40
// constraints off and on again.
#include <UI/Kit/Layout/ConstraintMaker.h>
#include <UI/Kit/Layout/Solver.h>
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

}  // namespace
