// Graph comparison: a worklist of object pairs and a one-to-one map between the two graphs.
#include "platform/io/nrbf/GraphCompare.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Platform::Nrbf {

namespace {
// Decides whether two graphs have the same content and the same sharing, starting from their
// roots. Pair matches an object of one graph with one of the other and queues the two; Run takes
// pairs off the queue and compares them, which pairs the objects they refer to in turn. Ids and
// storage positions play no part in the result, and objects that the roots do not lead to are not
// visited. The first difference stops the run and leaves its reason in _difference.
constexpr uint32_t kUnpaired = std::numeric_limits<uint32_t>::max();

class GraphComparer {
public:
    GraphComparer(const Graph& a, const Graph& b)
        : _a(a), _b(b), _pairOfA(a.ObjectCount(), kUnpaired), _pairOfB(b.ObjectCount(), kUnpaired) {}

    bool Run() {
        // Two graphs without roots count as equal, whatever objects they hold; a root on one side
        // only is a difference.
        if (!_a.Root() || !_b.Root()) return _a.Root().has_value() == _b.Root().has_value() || Differ("one graph has no root");
        if (!Pair(*_a.Root(), *_b.Root())) return false;
        // An explicit worklist instead of recursion keeps a long chain of references from using up
        // the call stack. The last pair added is compared first, which affects which difference is
        // reported but not whether one is found.
        while (!_work.empty()) {
            const auto [x, y] = _work.back();
            _work.pop_back();
            if (!SameObject(x, y)) return false;
        }
        return true;
    }

    const std::string& Difference() const { return _difference; }

private:
    bool Differ(const std::string& why) {
        _difference = why;
        return false;
    }

    // Uses At, so both references must be inside their graphs; Pair checks that before it builds a
    // message.
    std::string Name(ObjectRef x, ObjectRef y) const {
        return "objects " + std::to_string(_a.At(x).id) + " and " + std::to_string(_b.At(y).id);
    }

    bool Pair(ObjectRef x, ObjectRef y) {
        if (!_a.Contains(x) || !_b.Contains(y)) return Differ("a reference outside its graph");
        // The match is recorded before the contents are compared. A cycle that comes back to the
        // same two objects finds them paired and adds no work, so the run ends.
        if (_pairOfA[x.index] == kUnpaired && _pairOfB[y.index] == kUnpaired) {
            _pairOfA[x.index] = y.index;
            _pairOfB[y.index] = x.index;
            _work.emplace_back(x, y);
            return true;
        }
        // One of the two already has a partner, and it must be this one. If a uses one string in
        // two places where b has two equal strings, the second place asks for a different partner
        // and fails here.
        if (_pairOfA[x.index] == y.index) return true;
        return Differ(Name(x, y) + " are not shared alike");
    }

    // On a difference the reason is left for the caller to say where.
    bool SameValue(const Value& x, const Value& y) {
        if (x.IsNull() || y.IsNull()) return (x.IsNull() && y.IsNull()) || Differ("null against a value");
        const PrimitiveValue* px = x.Primitive();
        const PrimitiveValue* py = y.Primitive();
        if (px || py) {
            if (px && py && *px == *py) return true;
            return Differ((px ? px->Describe() : "an object") + " against " + (py ? py->Describe() : "an object"));
        }
        // Both values are neither null nor primitive at this point, so both hold a reference.
        // Their contents are compared later, from the worklist.
        return Pair(*x.Object(), *y.Object());
    }

    // Puts the place in front of the reason that SameValue has just left, so it must be called
    // after a failure; it returns false to be passed on directly.
    bool Within(const std::string& where) {
        _difference = where + ": " + _difference;
        return false;
    }

    bool SameObject(ObjectRef x, ObjectRef y) {
        const Object& ox = _a.At(x);
        const Object& oy = _b.At(y);
        // Equal indexes mean both variants hold the same alternative, which is what lets the
        // std::get calls below succeed on oy.
        if (ox.content.index() != oy.content.index()) return Differ(Name(x, y) + " are of different kinds");
        if (const auto* sx = std::get_if<StringObject>(&ox.content))
            return sx->value == std::get<StringObject>(oy.content).value ||
                   Differ(Name(x, y) + ": \"" + sx->value + "\" against \"" + std::get<StringObject>(oy.content).value + "\"");
        if (const auto* cx = std::get_if<ClassObject>(&ox.content))
            return SameClass(x, y, *cx, std::get<ClassObject>(oy.content), ox.isValueType == oy.isValueType);
        return SameArray(x, y, std::get<ArrayObject>(ox.content), std::get<ArrayObject>(oy.content));
    }

    bool SameClass(ObjectRef x, ObjectRef y, const ClassObject& cx, const ClassObject& cy, bool sameKind) {
        if (cx.layout >= _a.LayoutCount() || cy.layout >= _b.LayoutCount()) return Differ(Name(x, y) + ": a missing layout");
        const ClassLayout& lx = _a.Layout(cx.layout);
        const ClassLayout& ly = _b.Layout(cy.layout);
        // Layouts are compared by content, since the same class can have a different layout index
        // in each graph. Name, library, member names and member types must all match, in order.
        if (!(lx == ly)) return Differ(Name(x, y) + ": class " + lx.name + " against " + ly.name + " (or their members)");
        if (!sameKind) return Differ(Name(x, y) + ": a struct against a class object");
        if (cx.values.size() != cy.values.size()) return Differ(Name(x, y) + ": different member counts");
        for (size_t i = 0; i < cx.values.size(); ++i) {
            if (SameValue(cx.values[i], cy.values[i])) continue;
            // Falls back to the position when an object has more values than its layout has names.
            return Within(Name(x, y) + " member '" + (i < lx.memberNames.size() ? lx.memberNames[i] : std::to_string(i)) + "'");
        }
        return true;
    }

    bool SameArray(ObjectRef x, ObjectRef y, const ArrayObject& ax, const ArrayObject& ay) {
        if (ax.arrayType != ay.arrayType || !(ax.itemType == ay.itemType) || ax.lengths != ay.lengths)
            return Differ(Name(x, y) + ": arrays of different types or shapes");
        // The lengths are already known to be equal, so one rank serves both arrays. Reading
        // through LowerBound makes an empty list of bounds equal to one that is all zeros.
        for (size_t i = 0; i < ax.Rank(); ++i)
            if (ax.LowerBound(i) != ay.LowerBound(i)) return Differ(Name(x, y) + ": different lower bounds");
        if (ax.items.size() != ay.items.size()) return Differ(Name(x, y) + ": different item counts");
        for (size_t i = 0; i < ax.items.size(); ++i)
            if (!SameValue(ax.items[i], ay.items[i])) return Within(Name(x, y) + " item " + std::to_string(i));
        return true;
    }

    const Graph& _a;
    const Graph& _b;
    // With _pairOfB this forms a one-to-one map. Both directions are needed, as one alone would
    // let two objects of one graph share a partner in the other.
    std::vector<uint32_t> _pairOfA;  // per object of a: its partner in b
    std::vector<uint32_t> _pairOfB;
    std::vector<std::pair<ObjectRef, ObjectRef>> _work;  // pairs still to compare
    std::string _difference;
};
}  // namespace

// The text behind difference is written on a mismatch and left as it was when the graphs are
// equal.
bool SameGraph(const Graph& a, const Graph& b, std::string* difference) {
    GraphComparer comparer(a, b);
    if (comparer.Run()) return true;
    if (difference) *difference = comparer.Difference();
    return false;
}

}  // namespace Platform::Nrbf
