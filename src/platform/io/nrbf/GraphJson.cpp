// JSON from a graph: an explicit stack instead of recursion, so long chains of objects cannot
// exhaust the call stack.
#include "platform/io/nrbf/GraphJson.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace Platform::Nrbf {

namespace {
// Turns a graph into JSON in two passes over the same slots. The first marks the objects that
// several slots refer to, because an id has to be written where an object first appears, before
// its later uses are met. The second writes compact text: scalars and strings go out at once,
// while a class object or a filled array is opened and then continued one slot at a time from a
// stack of frames. Pretty output is a separate step over the finished compact text, so the emitter
// knows nothing of layout. The text helpers append to a caller's string or return one, and share
// no state.
constexpr int64_t kMaxExactInteger = int64_t{1} << 53;
// A tick is 100 nanoseconds, which is why a fraction of a second takes seven digits below.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
constexpr int64_t kDaysFrom0001To1970 = 719'162;
constexpr int kMaxIndentLevels = 64;  // deeper levels stay at this indent, so output stays linear

// Does no range check: the caller passes a code point that UTF-8 can hold. The lead byte carries
// the top bits and each later byte six more, so U+20AC becomes E2 82 AC.
void AppendCodePoint(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at text[i], or 0.
size_t Utf8Length(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Leads below C2 are continuation bytes or could only start an overlong two-byte form, and
    // leads from F5 up would pass U+10FFFF. ASCII also gives 0 here, so callers must deal with
    // bytes below 0x80 themselves.
    size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(i + 1);
    // For these four leads the second byte has a narrower range: E0 and F0 could otherwise encode
    // a value that fits a shorter form, ED a UTF-16 surrogate, and F4 a value above U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// Appends text as a JSON string literal, quotes included. Valid multi-byte sequences are copied
// unescaped.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and miss the
        // test below.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8Length(text, i);
            if (length == 0) {
                AppendCodePoint(out, 0xFFFD);
                // Moves on by a single byte, so what follows a broken lead is examined afresh: C3
                // 41 gives U+FFFD and then "A".
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// std::to_chars ignores the locale, so the decimal separator is a point everywhere. For floating
// point it gives the shortest text that reads back to the same T; keeping float as float therefore
// writes 0.1f as 0.1 and not with the extra digits of its double value.
template <class T>
void AppendNumber(std::string& out, T value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// JSON has no literal for NaN or the infinities, so they are caught before AppendNumber and
// written with their quotes.
template <class T>
void AppendFloat(std::string& out, T value) {
    if (std::isnan(value)) out += "\"NaN\"";
    else if (std::isinf(value)) out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else AppendNumber(out, value);
}

// Expects 0 to 99; a larger value would give a first character that is no digit.
void AppendTwoDigits(std::string& out, int64_t value) {
    out += static_cast<char>('0' + value / 10);
    out += static_cast<char>('0' + value % 10);
}

// Takes the ticks left over within one second, 0 to 9,999,999. The zero padding keeps the place
// value: 5 ticks are .0000005.
void AppendFraction(std::string& out, int64_t ticks) {
    char text[16];
    std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(ticks));
    out += text;
}

// .NET's invariant TimeSpan text: [-][d.]hh:mm:ss[.fffffff].
std::string TimeSpanText(int64_t ticks) {
    std::string text;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude, 2^63,
    // has no signed counterpart.
    uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    if (ticks < 0) text += '-';
    const auto days = static_cast<int64_t>(magnitude / kTicksPerDay);
    const auto rest = static_cast<int64_t>(magnitude % kTicksPerDay);
    if (days > 0) text += std::to_string(days) + ".";
    // For 937,845,000,000 ticks there is 1 day and a rest of 73,845,000,000, which is 7,384 whole
    // seconds: 2 hours, 3 minutes and 4 seconds, with 5,000,000 ticks over. The text is
    // 1.02:03:04.5000000.
    const int64_t seconds = rest / kTicksPerSecond;
    AppendTwoDigits(text, seconds / 3600);
    text += ':';
    AppendTwoDigits(text, seconds / 60 % 60);
    text += ':';
    AppendTwoDigits(text, seconds % 60);
    if (rest % kTicksPerSecond != 0) AppendFraction(text, rest % kTicksPerSecond);
    return text;
}

// ISO 8601 with seven fraction digits, as .NET's round-trip format; "Z" for UTC.
std::string DateTimeText(const DateTime& value) {
    // Days to a civil date (H. Hinnant's algorithm), counted from 1970 as it expects.
    const int64_t z = value.ticks / kTicksPerDay - kDaysFrom0001To1970 + 719'468;
    // An era is 400 Gregorian years, 146,097 days. Subtracting 146,096 first makes the division
    // round down for negative day numbers too.
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t dayOfEra = z - era * 146'097;
    // Takes out the leap days gathered so far before dividing by 365, so the last day of a leap
    // year does not count as the next year.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Years start in March here, which puts the leap day at the end, and index 0 is March. Ticks
    // of 0 give z = 306, day of year 306, month index 10 and day 1: January. January and February
    // belong to the following calendar year, so the year 0 becomes 1 and the date is 0001-01-01.
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const int64_t rest = value.ticks % kTicksPerDay;
    const int64_t seconds = rest / kTicksPerSecond;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(rest % kTicksPerSecond));
    std::string result = text;
    // Other kinds get no suffix, so the text makes no claim about their offset.
    if (value.kind == DateTimeKind::Utc) result += 'Z';
    return result;
}

void AppendPrimitive(std::string& out, const PrimitiveValue& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, Char>) {
                std::string text;
                // Encoded first and then quoted, so a Char holding a quote or a control character
                // is escaped like any string.
                AppendCodePoint(text, v.code);
                AppendQuoted(out, text);
            } else if constexpr (std::is_same_v<T, Decimal>) {
                AppendQuoted(out, v.text);
            } else if constexpr (std::is_same_v<T, TimeSpan>) {
                AppendQuoted(out, TimeSpanText(v.ticks));
            } else if constexpr (std::is_same_v<T, DateTime>) {
                AppendQuoted(out, DateTimeText(v));
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendFloat(out, v);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // A reader that keeps numbers as doubles holds each integer up to this bound
                // exactly, but 9007199254740993 would come back as ...992. Quoting such values
                // keeps their digits.
                const bool exact = v >= -kMaxExactInteger && v <= kMaxExactInteger;
                if (!exact) out += '"';
                AppendNumber(out, v);
                if (!exact) out += '"';
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                const bool exact = v <= static_cast<uint64_t>(kMaxExactInteger);
                if (!exact) out += '"';
                AppendNumber(out, v);
                if (!exact) out += '"';
            } else {
                // The remaining alternatives must convert to int64_t without loss; uint64_t has
                // its own branch because its upper half would not.
                AppendNumber(out, static_cast<int64_t>(v));
            }
        },
        value.Content());
}

// Good for one run: the output is moved out at the end and the marks in _seen are not reset. It
// keeps a reference to the graph, which must outlive it and must not gain objects meanwhile, since
// the marks are sized once.
class JsonEmitter {
public:
    explicit JsonEmitter(const Graph& graph)
        : _graph(graph), _seen(graph.ObjectCount(), false), _shared(graph.ObjectCount(), false) {}

    std::string Run() {
        const std::optional<ObjectRef> root = _graph.Root();
        if (!root || !_graph.Contains(*root)) return "null";
        // The type is written as Nrbf::Value throughout the class because the member function
        // Value hides the plain name.
        FindShared({Nrbf::Value(*root)});
        Write(*root);
        return std::move(_out);
    }

    std::string RunAll(const std::vector<Nrbf::Value>& values) {
        // All values are scanned together before any is written, so an object held by two of them
        // gets its id at the first. _seen likewise carries over from one value to the next.
        FindShared(values);
        _out += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) _out += ',';
            Write(values[i]);
        }
        _out += ']';
        return std::move(_out);
    }

private:
    struct Frame {
        ObjectRef object;
        size_t next = 0;  // the member or item to write next
    };

    // Marks objects that more than one slot (or more than one of the starting values) refers to.
    void FindShared(const std::vector<Nrbf::Value>& starts) {
        std::vector<ObjectRef> pending;
        std::vector<bool> reached(_graph.ObjectCount(), false);
        // Counts a reference on arrival: the first queues the object, a later one only marks it.
        // Each object is thus expanded once, which also ends cycles. Starting values count as
        // references, so a cycle back to the root marks the root as shared.
        const auto visit = [&](const Nrbf::Value& value) {
            const std::optional<ObjectRef> ref = value.Object();
            if (!ref || !_graph.Contains(*ref)) return;
            if (reached[ref->index]) {
                _shared[ref->index] = true;
                return;
            }
            reached[ref->index] = true;
            pending.push_back(*ref);
        };
        for (const Nrbf::Value& start : starts) visit(start);
        while (!pending.empty()) {
            const ObjectRef ref = pending.back();
            pending.pop_back();
            const Object& object = _graph.At(ref);
            if (const auto* instance = std::get_if<ClassObject>(&object.content))
                for (const Nrbf::Value& value : instance->values) visit(value);
            else if (const auto* array = std::get_if<ArrayObject>(&object.content))
                for (const Nrbf::Value& item : array->items) visit(item);
        }
    }

    // Returns once the value and all that is nested in it are out, leaving the stack empty for the
    // next call.
    void Write(const Nrbf::Value& value) {
        Value(value);
        while (!_stack.empty()) Step();
    }

    // Writes a scalar, string, back reference or empty array whole; for anything else it writes
    // just the opening part and pushes a frame, which Step finishes. It never descends into an
    // object itself.
    void Value(const Nrbf::Value& value) {
        if (value.IsNull()) {
            _out += "null";
            return;
        }
        if (const PrimitiveValue* primitive = value.Primitive()) {
            AppendPrimitive(_out, *primitive);
            return;
        }
        const ObjectRef ref = *value.Object();
        // Must come before the lookups below, which index by this reference unchecked.
        if (!_graph.Contains(ref)) {
            _out += "null";
            return;
        }
        const Object& object = _graph.At(ref);
        // Strings return before the _seen test, so they never become a $ref even though FindShared
        // may have marked them.
        if (const auto* text = std::get_if<StringObject>(&object.content)) {
            AppendQuoted(_out, text->value);
            return;
        }
        if (_seen[ref.index]) {
            _out += "{\"$ref\":";
            AppendNumber(_out, object.id);
            _out += '}';
            return;
        }
        // Set before the contents are written, so that a member pointing back to this object finds
        // it seen and yields a $ref.
        _seen[ref.index] = true;
        if (std::holds_alternative<ClassObject>(object.content)) {
            const ClassLayout* layout = _graph.LayoutOf(ref);
            _out += "{\"$type\":";
            AppendQuoted(_out, layout ? layout->name : std::string());
            if (_shared[ref.index]) {
                _out += ",\"$id\":";
                AppendNumber(_out, object.id);
            }
        } else {
            // An array has no members to carry its id, so a shared one is wrapped, as Json.NET
            // writes preserved arrays.
            if (_shared[ref.index]) {
                _out += "{\"$id\":";
                AppendNumber(_out, object.id);
                _out += ",\"$values\":";
            }
            const auto& array = std::get<ArrayObject>(object.content);
            // Step opens its brackets with item 0, which an empty array does not have, so this
            // case is finished here, closing brace of the wrapper included.
            if (array.items.empty()) {
                EmptyArray(array.lengths, 0);
                if (_shared[ref.index]) _out += '}';
                return;
            }
        }
        _stack.push_back(Frame{ref});
    }

    // Keeps the shape of an array without items: lengths 2 and 0 give [[],[]], lengths 0 and 3
    // give []. The recursion is only as deep as the array's rank.
    void EmptyArray(const std::vector<int32_t>& lengths, size_t dimension) {
        _out += '[';
        if (dimension + 1 < lengths.size()) {
            for (int32_t i = 0; i < lengths[dimension]; ++i) {
                if (i > 0) _out += ',';
                EmptyArray(lengths, dimension + 1);
            }
        }
        _out += ']';
    }

    // Advances the innermost open object by one slot, or closes it and pops its frame.
    void Step() {
        Frame& frame = _stack.back();
        const Object& object = _graph.At(frame.object);
        if (const auto* instance = std::get_if<ClassObject>(&object.content)) {
            if (frame.next >= instance->values.size()) {
                _out += '}';
                _stack.pop_back();
                return;
            }
            // The position moves on before Value is called, because Value may push a frame and so
            // reallocate the stack, after which the frame reference is no longer valid. The array
            // branch keeps the same order.
            const size_t member = frame.next++;
            const ClassLayout* layout = _graph.LayoutOf(frame.object);
            // A comma is right even for the first member, since $type already stands before it.
            _out += ',';
            // A member without a name in the layout is written under its position.
            AppendQuoted(_out, layout && member < layout->memberNames.size() ? layout->memberNames[member]
                                                                             : std::to_string(member));
            _out += ':';
            Value(instance->values[member]);
            return;
        }
        const auto& array = std::get<ArrayObject>(object.content);
        const size_t rank = array.Rank();
        if (frame.next >= array.items.size()) {
            _out.append(rank, ']');
            // Closes the $values wrapper opened in Value. A shared class object needs no such
            // brace, as its $id is a plain member.
            if (_shared[frame.object.index]) _out += '}';
            _stack.pop_back();
            return;
        }
        const size_t item = frame.next++;
        if (item == 0) {
            _out.append(rank, '[');
        } else {
            // Close and reopen every inner dimension that this item starts afresh.
            size_t restarted = 0;
            uint64_t block = 1;
            // Works from the last dimension outwards; block is the number of items in one
            // sub-array at that level. With lengths 2, 2 and 3, item 3 restarts one level and
            // gives "],[", item 6 restarts two and gives "]],[[", and item 4 gives just a comma.
            // The outermost dimension is left out, as it opens and closes once. Inner lengths must
            // not be 0 here, which holds while the items match the lengths.
            for (size_t d = rank; d-- > 1;) {
                block *= static_cast<uint64_t>(array.lengths[d]);
                if (item % block != 0) break;
                ++restarted;
            }
            _out.append(restarted, ']');
            _out += ',';
            _out.append(restarted, '[');
        }
        Value(array.items[item]);
    }

    const Graph& _graph;
    std::string _out;
    std::vector<Frame> _stack;  // objects being written, innermost last
    std::vector<bool> _seen;    // per object: written out already
    std::vector<bool> _shared;  // per object: more than one slot refers to it
};

// Expects compact JSON without white space between tokens, as the emitter writes it; any there
// would be copied through.
std::string Indented(const std::string& compact) {
    std::string out;
    out.reserve(compact.size() * 2);
    int depth = 0;
    const auto newline = [&] {
        // depth itself goes on counting past the limit, so the closing brackets still come back to
        // the right level.
        out += '\n';
        out.append(static_cast<size_t>(2 * std::min(depth, kMaxIndentLevels)), ' ');
    };
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            out += c;
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                out += c;
                break;
            case '{':
            case '[':
                out += c;
                // An empty pair is copied as one unit and leaves depth alone, so it stays on its
                // line.
                if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                    out += compact[++i];
                    break;
                }
                ++depth;
                newline();
                break;
            case '}':
            case ']':
                --depth;
                newline();
                out += c;
                break;
            case ',':
                out += c;
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    return out;
}
}  // namespace

// A graph without a usable root gives null.
std::string GraphToJson(const Graph& graph, bool pretty) {
    JsonEmitter emitter(graph);
    std::string compact = emitter.Run();
    return pretty ? Indented(compact) : compact;
}

std::string ValuesToJson(const Graph& graph, const std::vector<Value>& values) {
    JsonEmitter emitter(graph);
    return emitter.RunAll(values);
}

}  // namespace Platform::Nrbf
