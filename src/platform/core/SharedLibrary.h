// A system library opened by name when first needed, for what most runs never use, in builds
// that open libraries lazily (-DBV_LAZY_LIBS=ON): linking it would load it, and every library it
// needs, at each start.
#pragma once

#include <optional>
#include <string>

namespace Platform {

class SharedLibrary {
public:
    // Opens the library for the rest of the run: what it set up for itself would be stranded if
    // it were unloaded. Not open, with the reason in Problem, when it cannot be found.
    explicit SharedLibrary(const char* name);

    // Sets slot to the entry point called name, typed as slot is; a missing one is noted in Problem.
    template <class Function>
    void Find(const char* name, Function& slot) {
        slot = reinterpret_cast<Function>(Symbol(name));
    }
    // Open with every entry point asked for found.
    bool Ready() const { return _handle && _problem.empty(); }
    const std::string& Problem() const { return _problem; }

private:
    void* Symbol(const char* name);

    std::string _name;
    void* _handle = nullptr;
    std::string _problem;  // why the library or an entry point is missing
};

// A table of one library's entry points, or why it could not be filled.
template <class Table>
struct LoadedLibrary {
    std::optional<Table> table;
    std::string problem;

    // Opens the library and has findAll(library, table) look up every entry point.
    template <class FindAll>
    static LoadedLibrary Load(const char* name, FindAll findAll) {
        SharedLibrary library(name);
        Table found{};
        findAll(library, found);
        if (!library.Ready()) return {std::nullopt, library.Problem()};
        return {found, {}};
    }
};

}  // namespace Platform
