#include <UI/Kit/Layout/Solver.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace platform::ui::solver;

namespace {

double weight(double priority) {
    return strength::fromPriority(priority);
}

struct SolverCase {
    const char* name;
    // Adds constraints over x and y; the expected solution follows.
    std::function<void(Solver&, Variable&, Variable&)> build;
    double x, y;
};

class SolverTable : public ::testing::TestWithParam<SolverCase> {};

TEST_P(SolverTable, FindsTheExpectedSolution) {
    Solver solver;
    Variable x("x"), y("y");
    GetParam().build(solver, x, y);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), GetParam().x, 1e-6);
    EXPECT_NEAR(y.value(), GetParam().y, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolverTable,
    ::testing::Values(SolverCase{"requiredEqualities",
                                 [](Solver& s, Variable& x, Variable& y) {
                                     s.addConstraint({x + y, Relation::equal, 10});
                                     s.addConstraint({x - y, Relation::equal, 2});
                                 },
                                 6, 4},
                      SolverCase{"higherPriorityWins",
                                 [](Solver& s, Variable& x, Variable& y) {
                                     s.addConstraint({x, Relation::equal, 100, weight(250)});
                                     s.addConstraint({x, Relation::equal, 40, weight(750)});
                                     s.addConstraint({y, Relation::equal, x * 2});
                                 },
                                 40, 80},
                      SolverCase{"requiredBeatsEveryPriority",
                                 [](Solver& s, Variable& x, Variable& y) {
                                     s.addConstraint({x, Relation::equal, 500, weight(999)});
                                     s.addConstraint({x, Relation::lessOrEqual, 300});
                                     s.addConstraint({y, Relation::greaterOrEqual, x + 1});
                                     s.addConstraint({y, Relation::equal, 0, weight(1)});
                                 },
                                 300, 301},
                      SolverCase{"inequalityLeavesPreferredValueWhenSatisfied",
                                 [](Solver& s, Variable& x, Variable& y) {
                                     s.addConstraint({x, Relation::greaterOrEqual, 10});
                                     s.addConstraint({x, Relation::equal, 25, weight(500)});
                                     s.addConstraint({y, Relation::lessOrEqual, 5});
                                     s.addConstraint({y, Relation::equal, 25, weight(500)});
                                 },
                                 25, 5},
                      // Two weak wishes pulling apart: the lower one gives way entirely.
                      SolverCase{"weakConflictsResolveByPriority",
                                 [](Solver& s, Variable& x, Variable& y) {
                                     s.addConstraint({x + y, Relation::equal, 100});
                                     s.addConstraint({x, Relation::equal, 0, weight(251)});
                                     s.addConstraint({y, Relation::equal, 0, weight(250)});
                                 },
                                 0, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConstraintSolver, RefusesAConflictingRequiredConstraintAndKeepsTheOldSolution) {
    Solver solver;
    Variable x("x"), y("y");
    solver.addConstraint({x, Relation::greaterOrEqual, 10});
    solver.addConstraint({y, Relation::equal, x + 5});
    EXPECT_THROW(solver.addConstraint({x, Relation::lessOrEqual, 5}), UnsatisfiableConstraint);
    Constraint bothFixed(x + y, Relation::equal, 3);
    EXPECT_THROW(solver.addConstraint(bothFixed), UnsatisfiableConstraint);
    EXPECT_FALSE(solver.hasConstraint(bothFixed));
    solver.addConstraint({x, Relation::equal, 12, weight(500)});
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 12, 1e-6);
    EXPECT_NEAR(y.value(), 17, 1e-6);
}

TEST(ConstraintSolver, RemovingAConstraintRestoresTheEarlierSolution) {
    Solver solver;
    Variable x("x"), y("y");
    solver.addConstraint({x, Relation::equal, 10, weight(250)});
    solver.addConstraint({y, Relation::equal, x + 1});
    Constraint override(x, Relation::equal, 50, weight(750));
    solver.addConstraint(override);
    solver.updateVariables();
    EXPECT_NEAR(y.value(), 51, 1e-6);
    solver.removeConstraint(override);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, 1e-6);
    EXPECT_NEAR(y.value(), 11, 1e-6);
    EXPECT_THROW(solver.removeConstraint(override), UnknownConstraint);
    solver.addConstraint(override);  // the same object can come back
    solver.updateVariables();
    EXPECT_NEAR(y.value(), 51, 1e-6);
}

TEST(ConstraintSolver, EditVariablesFollowSuggestionsWithinRequiredBounds) {
    Solver solver;
    Variable left("left"), width("width"), right("right");
    solver.addConstraint({right, Relation::equal, left + width});
    solver.addConstraint({left, Relation::greaterOrEqual, 0});
    solver.addConstraint({right, Relation::lessOrEqual, 300});
    solver.addConstraint({width, Relation::equal, 100});
    solver.addEditVariable(left, weight(999));
    EXPECT_THROW(solver.addEditVariable(left, weight(999)), DuplicateEditVariable);
    EXPECT_THROW(solver.addEditVariable(width, strength::required), RequiredEditStrength);
    for (auto [suggested, expectedLeft] :
         {std::pair{50.0, 50.0}, {250.0, 200.0}, {-20.0, 0.0}, {120.0, 120.0}}) {
        solver.suggestValue(left, suggested);
        solver.updateVariables();
        EXPECT_NEAR(left.value(), expectedLeft, 1e-6) << "suggested " << suggested;
        EXPECT_NEAR(right.value(), expectedLeft + 100, 1e-6);
    }
    solver.removeEditVariable(left);
    EXPECT_THROW(solver.suggestValue(left, 1), UnknownEditVariable);
}

}  // namespace

namespace {

// Adding, removing and moving constants one at a time must end where solving the survivors from
// scratch ends; a constant move that a required constraint cannot take changes nothing.
TEST(ConstraintSolver, IncrementalChangesMatchAFreshSolve) {
    std::mt19937 random(7);
    std::vector<Variable> x;
    for (int i = 0; i < 6; ++i) x.emplace_back("x" + std::to_string(i));
    auto preferences = [&](Solver& s) {
        for (int i = 0; i < 6; ++i) s.addConstraint({x[i], Relation::equal, 10.0 * i, weight(100 + 50 * i)});
    };
    Solver incremental;
    preferences(incremental);
    std::vector<Constraint> active;
    for (int step = 0; step < 300; ++step) {
        unsigned action = random() % 3;
        if (!active.empty() && action == 0) {
            std::size_t k = random() % active.size();
            incremental.removeConstraint(active[k]);
            active.erase(active.begin() + std::ptrdiff_t(k));
        } else if (!active.empty() && action == 1) {
            std::size_t k = random() % active.size();
            double constant = double(int(random() % 41) - 20);
            try {
                active[k] = incremental.changeConstant(active[k], constant);
                ASSERT_EQ(active[k].expression().constant, constant);
            } catch (const UnsatisfiableConstraint&) {
                ASSERT_TRUE(active[k].isRequired()) << "step " << step;
                ASSERT_TRUE(incremental.hasConstraint(active[k])) << "a refused move leaves it in";
            }
        } else {
            int i = int(random() % 6), j = int(random() % 6);
            double d = double(int(random() % 41) - 20);
            auto relation = random() % 4 == 0 ? Relation::equal : Relation::greaterOrEqual;
            double priority = random() % 2 ? 1000 : 300 + 100 * double(random() % 6);
            Constraint c(x[i], relation, x[j] + d, weight(priority));
            try {
                incremental.addConstraint(c);
                active.push_back(c);
            } catch (const UnsatisfiableConstraint&) {
            }
        }
        incremental.updateVariables();
        std::vector<double> values;
        for (auto& v : x) values.push_back(v.value());
        Solver fresh;
        preferences(fresh);
        for (auto& c : active) fresh.addConstraint(c);
        fresh.updateVariables();
        for (int i = 0; i < 6; ++i)
            ASSERT_NEAR(values[i], x[i].value(), 1e-6) << "step " << step << " x" << i;
    }
}

}  // namespace
