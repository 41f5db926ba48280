// Opening libraries and finding their entry points through the dynamic linker.
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

SharedLibrary::SharedLibrary(const char* name) : _name(name) {
    _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (_handle) return;
    const char* reason = dlerror();
    _problem = "cannot load " + _name + ": " + (reason ? reason : "not found");
}

void* SharedLibrary::Symbol(const char* name) {
    if (!_handle) return nullptr;
    void* symbol = dlsym(_handle, name);
    if (!symbol) _problem += (_problem.empty() ? _name + " lacks " : ", ") + std::string(name);
    return symbol;
}

}  // namespace Platform
