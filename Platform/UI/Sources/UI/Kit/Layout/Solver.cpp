#include <UI/Kit/Layout/Solver.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform::ui::solver {

double strength::fromPriority(double priority) {
    if (priority >= 1000) return required;
    // 10^(9p/1000): 1 at priority 0, about 10^9 just below required.
    return std::pow(10.0, std::clamp(priority, 0.0, 999.99) * 0.009);
}

Variable::Variable(std::string name) : data_(std::make_shared<Data>(Data{std::move(name), 0})) {}

double Expression::value() const {
    double v = constant;
    for (const auto& t : terms) v += t.coefficient * t.variable.value();
    return v;
}

Expression operator+(Expression a, const Expression& b) {
    a.terms.insert(a.terms.end(), b.terms.begin(), b.terms.end());
    a.constant += b.constant;
    return a;
}

Expression operator-(Expression a, const Expression& b) {
    return std::move(a) + b * -1;
}

Expression operator*(Expression a, double k) {
    for (auto& t : a.terms) t.coefficient *= k;
    a.constant *= k;
    return a;
}

Constraint::Constraint(const Expression& lhs, Relation relation, const Expression& rhs, double strength)
    : data_(std::make_shared<const Data>(Data{lhs - rhs, relation, std::min(strength, strength::required)})) {
}

Constraint Constraint::withConstant(double constant) const {
    Data data = *data_;
    data.expression.constant = constant;
    return Constraint(std::make_shared<const Data>(std::move(data)));
}

namespace {

constexpr double kEpsilon = 1.0e-8;
bool nearZero(double v) {
    return std::fabs(v) < kEpsilon;
}

enum class SymbolKind { invalid, external, slack, error, dummy };

struct Symbol {
    std::uint64_t id = 0;
    SymbolKind kind = SymbolKind::invalid;
    bool valid() const { return kind != SymbolKind::invalid; }
    bool isPivotable() const { return kind == SymbolKind::slack || kind == SymbolKind::error; }
    friend bool operator<(Symbol a, Symbol b) { return a.id < b.id; }
    friend bool operator==(Symbol a, Symbol b) { return a.id == b.id; }
};

// 0 = constant + Σ cells before it is solved; basic = constant + Σ cells once it is. The cells are
// kept sorted by symbol in one block: rows are short, and the solver mostly walks them.
struct Row {
    using Cell = std::pair<Symbol, double>;
    std::vector<Cell> cells;
    double constant = 0;

    static bool before(const Cell& cell, Symbol s) { return cell.first < s; }
    std::vector<Cell>::iterator find(Symbol s) {
        auto it = std::lower_bound(cells.begin(), cells.end(), s, before);
        return it != cells.end() && it->first == s ? it : cells.end();
    }
    double coefficientFor(Symbol s) const {
        auto it = std::lower_bound(cells.begin(), cells.end(), s, before);
        return it != cells.end() && it->first == s ? it->second : 0.0;
    }
    double add(double v) { return constant += v; }
    void insert(Symbol s, double coefficient) {
        auto it = std::lower_bound(cells.begin(), cells.end(), s, before);
        if (it != cells.end() && it->first == s) {
            it->second += coefficient;
            if (nearZero(it->second)) cells.erase(it);
        } else if (!nearZero(coefficient)) {
            cells.insert(it, {s, coefficient});
        }
    }
    void insert(const Row& other, double coefficient) {
        constant += other.constant * coefficient;
        // Merged into a buffer that then trades places with the cells: the old cells' storage
        // serves the next merge instead of being freed.
        static thread_local std::vector<Cell> merged;
        merged.clear();
        merged.reserve(cells.size() + other.cells.size());
        auto a = cells.begin();
        for (const auto& [s, c] : other.cells) {
            while (a != cells.end() && a->first < s) merged.push_back(*a++);
            double sum = c * coefficient;
            if (a != cells.end() && a->first == s) sum += (a++)->second;
            if (!nearZero(sum)) merged.emplace_back(s, sum);
        }
        merged.insert(merged.end(), a, cells.end());
        cells.swap(merged);
    }
    void remove(Symbol s) {
        if (auto it = find(s); it != cells.end()) cells.erase(it);
    }
    void reverseSign() {
        constant = -constant;
        for (auto& [s, c] : cells) c = -c;
    }
    // Turns 0 = … + c·s + … into s = ….
    void solveFor(Symbol s) {
        auto it = find(s);
        double k = -1.0 / it->second;
        cells.erase(it);
        constant *= k;
        for (auto& [_, c] : cells) c *= k;
    }
    // Turns lhs = … + c·rhs + … into rhs = ….
    void solveFor(Symbol lhs, Symbol rhs) {
        insert(lhs, -1.0);
        solveFor(rhs);
    }
    void substitute(Symbol s, const Row& row) {
        if (cells.empty() || s < cells.front().first || cells.back().first < s) return;
        auto it = find(s);
        if (it == cells.end()) return;
        double c = it->second;
        cells.erase(it);
        insert(row, c);
    }
};

// The rows by their basic symbol, sorted in one block: every pivot walks all of them.
class Rows {
public:
    using value_type = std::pair<Symbol, Row>;
    using iterator = std::vector<value_type>::iterator;

    iterator begin() { return rows_.begin(); }
    iterator end() { return rows_.end(); }
    iterator find(Symbol s) {
        auto it = lower(s);
        return it != rows_.end() && it->first == s ? it : rows_.end();
    }
    std::pair<iterator, bool> emplace(Symbol s, Row row) {
        auto it = lower(s);
        if (it != rows_.end() && it->first == s) return {it, false};
        return {rows_.insert(it, {s, std::move(row)}), true};
    }
    iterator erase(iterator it) { return rows_.erase(it); }
    void erase(Symbol s) {
        if (auto it = find(s); it != rows_.end()) rows_.erase(it);
    }

private:
    iterator lower(Symbol s) {
        return std::lower_bound(rows_.begin(), rows_.end(), s,
                                [](const value_type& row, Symbol symbol) { return row.first < symbol; });
    }
    std::vector<value_type> rows_;
};

struct Tag {
    Symbol marker;
    Symbol other;
};

struct EditInfo {
    Tag tag;
    Constraint constraint;
    double constant = 0;
};

}  // namespace

struct Solver::Impl {
    std::map<Constraint, Tag> constraints;
    Rows rows;
    // Each variable's symbol and how many constraints mention it; forgotten when none does.
    struct VariableEntry {
        Symbol symbol;
        int uses = 0;
    };
    std::map<Variable, VariableEntry> variables;
    std::map<Variable, EditInfo> edits;
    std::vector<Symbol> infeasible;
    Row objective;
    std::unique_ptr<Row> artificial;
    std::uint64_t nextId = 1;
    // The tableau changed since the variables were last written.
    bool changed = false;

    Symbol make(SymbolKind kind) { return {nextId++, kind}; }

    Symbol symbolFor(const Variable& v) {
        auto [it, inserted] = variables.emplace(v, VariableEntry{});
        if (inserted) it->second.symbol = make(SymbolKind::external);
        return it->second.symbol;
    }

    Row createRow(const Constraint& c, Tag& tag) {
        Row row;
        row.constant = c.expression().constant;
        for (const auto& term : c.expression().terms) {
            if (nearZero(term.coefficient)) continue;
            Symbol s = symbolFor(term.variable);
            if (auto it = rows.find(s); it != rows.end())
                row.insert(it->second, term.coefficient);
            else
                row.insert(s, term.coefficient);
        }
        const double strength = c.strength();
        switch (c.relation()) {
            case Relation::lessOrEqual:
            case Relation::greaterOrEqual: {
                double coefficient = c.relation() == Relation::lessOrEqual ? 1.0 : -1.0;
                tag.marker = make(SymbolKind::slack);
                row.insert(tag.marker, coefficient);
                if (!c.isRequired()) {
                    tag.other = make(SymbolKind::error);
                    row.insert(tag.other, -coefficient);
                    objective.insert(tag.other, strength);
                }
                break;
            }
            case Relation::equal:
                if (!c.isRequired()) {
                    tag.marker = make(SymbolKind::error);
                    tag.other = make(SymbolKind::error);
                    row.insert(tag.marker, -1.0);
                    row.insert(tag.other, 1.0);
                    objective.insert(tag.marker, strength);
                    objective.insert(tag.other, strength);
                } else {
                    tag.marker = make(SymbolKind::dummy);
                    row.insert(tag.marker, 1.0);
                }
                break;
        }
        if (row.constant < 0) row.reverseSign();
        return row;
    }

    static Symbol chooseSubject(const Row& row, const Tag& tag) {
        for (const auto& [s, _] : row.cells)
            if (s.kind == SymbolKind::external) return s;
        if (tag.marker.isPivotable() && row.coefficientFor(tag.marker) < 0) return tag.marker;
        if (tag.other.isPivotable() && row.coefficientFor(tag.other) < 0) return tag.other;
        return {};
    }

    static bool allDummies(const Row& row) {
        return std::all_of(row.cells.begin(), row.cells.end(),
                           [](const auto& cell) { return cell.first.kind == SymbolKind::dummy; });
    }

    void substitute(Symbol s, const Row& row) {
        for (auto& [basic, r] : rows) {
            r.substitute(s, row);
            if (basic.kind != SymbolKind::external && r.constant < 0) infeasible.push_back(basic);
        }
        objective.substitute(s, row);
        if (artificial) artificial->substitute(s, row);
    }

    void pivot(Rows::iterator leavingRow, Symbol entering) {
        Symbol leaving = leavingRow->first;
        Row row = std::move(leavingRow->second);
        rows.erase(leavingRow);
        row.solveFor(leaving, entering);
        substitute(entering, row);
        rows.emplace(entering, std::move(row));
    }

    // Primal simplex on `target` (the objective or the artificial row). The objective is a sum of
    // non-negative errors, so it is bounded: a symbol that no row limits only looks improving through
    // rounding of large weights, and is passed over.
    void optimize(const Row& target) {
        for (;;) {
            Symbol entering;
            auto leaving = rows.end();
            for (const auto& [s, c] : target.cells) {
                if (s.kind == SymbolKind::dummy || c >= 0) continue;
                leaving = leavingRow(s);
                if (leaving != rows.end()) {
                    entering = s;
                    break;
                }
            }
            if (!entering.valid()) return;
            pivot(leaving, entering);
        }
    }

    Rows::iterator leavingRow(Symbol entering) {
        auto leaving = rows.end();
        double minRatio = std::numeric_limits<double>::max();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->first.kind == SymbolKind::external) continue;
            double c = it->second.coefficientFor(entering);
            if (c >= 0) continue;
            double ratio = -it->second.constant / c;
            if (ratio < minRatio) {
                minRatio = ratio;
                leaving = it;
            }
        }
        return leaving;
    }

    // Dual simplex: restores feasibility after constants moved. False when a row cannot become
    // feasible again (the required constraints contradict each other).
    bool dualOptimize() {
        while (!infeasible.empty()) {
            Symbol leaving = infeasible.back();
            infeasible.pop_back();
            auto it = rows.find(leaving);
            if (it == rows.end() || nearZero(it->second.constant) || it->second.constant >= 0) continue;
            Symbol entering;
            double minRatio = std::numeric_limits<double>::max();
            for (const auto& [s, c] : it->second.cells) {
                if (c <= 0 || s.kind == SymbolKind::dummy) continue;
                double ratio = objective.coefficientFor(s) / c;
                if (ratio < minRatio) {
                    minRatio = ratio;
                    entering = s;
                }
            }
            if (!entering.valid()) {
                infeasible.clear();
                return false;
            }
            pivot(it, entering);
        }
        return true;
    }

    // The coefficient a constraint's marker (or its other symbol) has in the row made for it.
    static double markerCoefficient(const Constraint& c, bool other) {
        switch (c.relation()) {
            case Relation::lessOrEqual:
                return other ? -1.0 : 1.0;
            case Relation::greaterOrEqual:
                return other ? 1.0 : -1.0;
            case Relation::equal:
                return c.isRequired() ? 1.0 : (other ? 1.0 : -1.0);
        }
        return 1.0;
    }

    // Adds `delta` to the constant of a constraint's row. The row was 0 = c + … + k·m with m its
    // marker, which appears in no other constraint's row; so 0 = c + delta + … + k·m is the same
    // system with m shifted by delta / k, and the tableau only needs that shift applied to the rows
    // m appears in, then the dual simplex to make them feasible again. False when that fails.
    bool shiftConstant(const Constraint& c, const Tag& tag, double delta) {
        for (bool other : {false, true}) {
            Symbol s = other ? tag.other : tag.marker;
            if (!s.valid()) continue;
            auto it = rows.find(s);
            if (it == rows.end()) continue;
            // m is basic: m = constant + …, so the shifted one is m = constant − delta / k + ….
            double constant = it->second.add(-delta / markerCoefficient(c, other));
            if (s.kind == SymbolKind::dummy) return nearZero(constant);  // stands for zero
            if (constant < 0) infeasible.push_back(s);
            return dualOptimize();
        }
        double shift = delta / markerCoefficient(c, false);
        for (auto& [s, row] : rows) {
            double coefficient = row.coefficientFor(tag.marker);
            if (coefficient == 0.0) continue;
            if (row.add(coefficient * shift) < 0 && s.kind != SymbolKind::external) infeasible.push_back(s);
        }
        return dualOptimize();
    }

    Constraint changeConstant(const Constraint& c, double constant) {
        auto found = constraints.find(c);
        if (found == constraints.end()) throw UnknownConstraint();
        Tag tag = found->second;
        double delta = constant - c.expression().constant;
        changed = true;
        if (!shiftConstant(c, tag, delta)) {
            // Back to the system as it was, which holds; the dual simplex finds its solution again.
            if (!shiftConstant(c, tag, -delta))
                throw platform::Error("Layout solver: a constant could not be restored");
            throw UnsatisfiableConstraint();
        }
        Constraint updated = c.withConstant(constant);
        constraints.erase(found);
        constraints.emplace(updated, tag);
        return updated;
    }

    bool addWithArtificialVariable(const Row& row) {
        Symbol art = make(SymbolKind::slack);
        rows.emplace(art, row);
        artificial = std::make_unique<Row>(row);
        optimize(*artificial);
        bool success = nearZero(artificial->constant);
        artificial.reset();
        if (auto it = rows.find(art); it != rows.end()) {
            if (it->second.cells.empty()) {
                rows.erase(it);
                return success;
            }
            Symbol entering;
            for (const auto& [s, _] : it->second.cells)
                if (s.isPivotable()) {
                    entering = s;
                    break;
                }
            if (!entering.valid()) {
                rows.erase(it);
                return false;
            }
            pivot(it, entering);
            // pivot solved for `entering` in terms of `art`; art is now non-basic and dropped below.
        }
        for (auto& [_, r] : rows) r.remove(art);
        objective.remove(art);
        return success;
    }

    void removeMarkerEffects(Symbol marker, double strength) {
        if (auto it = rows.find(marker); it != rows.end())
            objective.insert(it->second, -strength);
        else
            objective.insert(marker, -strength);
    }

    Rows::iterator markerLeavingRow(Symbol marker) {
        const double dmax = std::numeric_limits<double>::max();
        double r1 = dmax, r2 = dmax;
        auto first = rows.end(), second = rows.end(), third = rows.end();
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            double c = it->second.coefficientFor(marker);
            if (c == 0.0) continue;
            if (it->first.kind == SymbolKind::external) {
                third = it;
            } else if (c < 0) {
                double r = -it->second.constant / c;
                if (r < r1) r1 = r, first = it;
            } else {
                double r = it->second.constant / c;
                if (r < r2) r2 = r, second = it;
            }
        }
        if (first != rows.end()) return first;
        if (second != rows.end()) return second;
        return third;
    }

    // Counts the uses of a constraint's variables; releasing drops the ones nothing mentions any more.
    void use(const Constraint& c, int delta) {
        for (const auto& term : c.expression().terms) {
            auto it = variables.find(term.variable);
            if (it == variables.end()) continue;
            it->second.uses += delta;
            if (it->second.uses > 0) continue;
            // A basic row of a variable no constraint mentions limits nothing else.
            rows.erase(it->second.symbol);
            variables.erase(it);
        }
    }

    void add(const Constraint& c) {
        if (constraints.count(c)) throw DuplicateConstraint();
        changed = true;
        try {
            addRow(c);
        } catch (...) {
            use(c, 0);  // forget variables this attempt brought in
            throw;
        }
        use(c, 1);
    }

    void addRow(const Constraint& c) {
        Tag tag;
        Row row = createRow(c, tag);
        Symbol subject = chooseSubject(row, tag);
        if (!subject.valid() && allDummies(row)) {
            if (!nearZero(row.constant)) throw UnsatisfiableConstraint();
            subject = tag.marker;
        }
        if (!subject.valid()) {
            // The artificial-variable phase pivots the tableau; keep a copy so a refusal changes nothing.
            auto savedRows = rows;
            auto savedObjective = objective;
            if (!addWithArtificialVariable(row)) {
                rows = std::move(savedRows);
                objective = std::move(savedObjective);
                infeasible.clear();
                throw UnsatisfiableConstraint();
            }
        } else {
            row.solveFor(subject);
            substitute(subject, row);
            rows.emplace(subject, std::move(row));
        }
        constraints.emplace(c, tag);
        optimize(objective);
    }

    void remove(const Constraint& c) {
        auto found = constraints.find(c);
        if (found == constraints.end()) throw UnknownConstraint();
        Tag tag = found->second;
        constraints.erase(found);
        changed = true;
        if (tag.marker.kind == SymbolKind::error) removeMarkerEffects(tag.marker, c.strength());
        if (tag.other.kind == SymbolKind::error) removeMarkerEffects(tag.other, c.strength());
        if (auto it = rows.find(tag.marker); it != rows.end()) {
            rows.erase(it);
        } else {
            auto leaving = markerLeavingRow(tag.marker);
            if (leaving == rows.end())
                throw platform::Error("Layout solver: no row to remove the constraint from");
            Symbol leavingSymbol = leaving->first;
            Row row = std::move(leaving->second);
            rows.erase(leaving);
            row.solveFor(leavingSymbol, tag.marker);
            substitute(tag.marker, row);
        }
        optimize(objective);
        use(c, -1);
    }
};

Solver::Solver() : impl_(std::make_unique<Impl>()) {}
Solver::~Solver() = default;

void Solver::addConstraint(const Constraint& constraint) {
    impl_->add(constraint);
}
void Solver::removeConstraint(const Constraint& constraint) {
    impl_->remove(constraint);
}
bool Solver::hasConstraint(const Constraint& constraint) const {
    return impl_->constraints.count(constraint) > 0;
}
Constraint Solver::changeConstant(const Constraint& constraint, double constant) {
    return impl_->changeConstant(constraint, constant);
}

void Solver::addEditVariable(const Variable& variable, double strength) {
    if (impl_->edits.count(variable)) throw DuplicateEditVariable();
    if (strength >= strength::required) throw RequiredEditStrength();
    Constraint constraint(variable, Relation::equal, 0.0, strength);
    impl_->add(constraint);
    impl_->edits.emplace(variable, EditInfo{impl_->constraints.at(constraint), constraint, 0});
}

void Solver::removeEditVariable(const Variable& variable) {
    auto it = impl_->edits.find(variable);
    if (it == impl_->edits.end()) throw UnknownEditVariable();
    impl_->remove(it->second.constraint);
    impl_->edits.erase(it);
}

bool Solver::hasEditVariable(const Variable& variable) const {
    return impl_->edits.count(variable) > 0;
}

void Solver::suggestValue(const Variable& variable, double value) {
    auto it = impl_->edits.find(variable);
    if (it == impl_->edits.end()) throw UnknownEditVariable();
    auto& info = it->second;
    // The edit constraint is variable − value = 0: the constant moves opposite to the value.
    double delta = info.constant - value;
    info.constant = value;
    impl_->changed = true;
    if (!impl_->shiftConstant(info.constraint, info.tag, delta))
        throw platform::Error("Layout solver: dual optimisation failed");
}

void Solver::updateVariables() {
    if (!std::exchange(impl_->changed, false)) return;
    for (auto& [variable, entry] : impl_->variables) {
        auto it = impl_->rows.find(entry.symbol);
        double v = it == impl_->rows.end() ? 0.0 : it->second.constant;
        variable.data_->value = nearZero(v) ? 0.0 : v;
    }
}

void Solver::reset() {
    impl_ = std::make_unique<Impl>();
}

}  // namespace platform::ui::solver
