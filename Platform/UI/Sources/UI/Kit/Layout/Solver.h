#pragma once

#include <Runtime/Error.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// An incremental Cassowary linear-arithmetic constraint solver: required and weighted constraints,
// equalities and inequalities, edit variables with suggested values, constraints added and removed
// one at a time while the tableau is kept optimal.
namespace platform::ui::solver {

// Weights of non-required constraints. A layout priority (1…1000) maps onto them exponentially so
// that a higher priority wins over a lower one unless the lower one is violated thousands of times
// more; 1000 is required.
namespace strength {
inline constexpr double required = 1'001'001'000.0;
double fromPriority(double priority);
}  // namespace strength

// A value the solver finds. Copies share the value; identity is the shared value.
class Variable {
public:
    explicit Variable(std::string name = {});
    double value() const { return data_->value; }
    const std::string& name() const { return data_->name; }
    friend bool operator==(const Variable& a, const Variable& b) { return a.data_ == b.data_; }
    friend bool operator<(const Variable& a, const Variable& b) { return a.data_ < b.data_; }

private:
    friend class Solver;
    struct Data {
        std::string name;
        double value = 0;
    };
    std::shared_ptr<Data> data_;
};

struct Term {
    Variable variable;
    double coefficient = 1;
};

// constant + Σ coefficient × variable.
struct Expression {
    std::vector<Term> terms;
    double constant = 0;

    Expression(double c = 0) : constant(c) {}             // NOLINT: a number is a constant expression
    Expression(Variable v) : terms{{std::move(v), 1}} {}  // NOLINT
    Expression(Term t) : terms{std::move(t)} {}           // NOLINT
    double value() const;
};

// Free functions so that variables and numbers convert on either side.
Expression operator+(Expression a, const Expression& b);
Expression operator-(Expression a, const Expression& b);
Expression operator*(Expression a, double k);
inline Expression operator*(double k, Expression a) {
    return std::move(a) * k;
}
inline Expression operator/(Expression a, double k) {
    return std::move(a) * (1 / k);
}
inline Expression operator-(Expression a) {
    return std::move(a) * -1;
}

enum class Relation { lessOrEqual, equal, greaterOrEqual };

// `lhs relation rhs` at a strength. Copies are the same constraint.
class Constraint {
public:
    Constraint(const Expression& lhs, Relation relation, const Expression& rhs,
               double strength = strength::required);
    // The normalised form: expression() relation 0.
    const Expression& expression() const { return data_->expression; }
    Relation relation() const { return data_->relation; }
    double strength() const { return data_->strength; }
    bool isRequired() const { return data_->strength >= strength::required; }
    // The same relation between the same terms with another constant (a different constraint).
    Constraint withConstant(double constant) const;
    friend bool operator==(const Constraint& a, const Constraint& b) { return a.data_ == b.data_; }
    friend bool operator<(const Constraint& a, const Constraint& b) { return a.data_ < b.data_; }

private:
    struct Data {
        Expression expression;
        Relation relation;
        double strength;
    };
    explicit Constraint(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

struct UnsatisfiableConstraint : platform::Error {
    UnsatisfiableConstraint()
        : platform::Error("The constraint cannot be satisfied together with the required ones") {}
};
struct UnknownConstraint : platform::Error {
    UnknownConstraint() : platform::Error("The constraint is not in the solver") {}
};
struct DuplicateConstraint : platform::Error {
    DuplicateConstraint() : platform::Error("The constraint is already in the solver") {}
};
struct UnknownEditVariable : platform::Error {
    UnknownEditVariable() : platform::Error("The variable is not an edit variable") {}
};
struct DuplicateEditVariable : platform::Error {
    DuplicateEditVariable() : platform::Error("The variable is already an edit variable") {}
};
struct RequiredEditStrength : platform::Error {
    RequiredEditStrength() : platform::Error("An edit variable cannot be required") {}
};

class Solver {
public:
    Solver();
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Throws UnsatisfiableConstraint for a required constraint that conflicts with the required ones
    // already present (the solver is left as it was), DuplicateConstraint when it is present.
    void addConstraint(const Constraint& constraint);
    void removeConstraint(const Constraint& constraint);
    bool hasConstraint(const Constraint& constraint) const;
    // Moves a present constraint's constant (that of its normalised expression) in place: the
    // solution moves on from the present one instead of being found again, as for an edit variable.
    // Returns the constraint as it now stands, which replaces the old one in the solver. Throws
    // UnknownConstraint, or UnsatisfiableConstraint when a required constraint can no longer hold
    // together with the other required ones (the solver is then left as it was).
    Constraint changeConstant(const Constraint& constraint, double constant);

    void addEditVariable(const Variable& variable, double strength);
    void removeEditVariable(const Variable& variable);
    bool hasEditVariable(const Variable& variable) const;
    void suggestValue(const Variable& variable, double value);

    // Writes the current solution into the variables.
    void updateVariables();
    void reset();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui::solver
