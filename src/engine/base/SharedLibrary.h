#pragma once
// Libraries the game loads while it runs rather than at start (the sound and text stacks), so
// a process that never needs them never pays for linking them.
#include <dlfcn.h>
#include <string>

namespace engine {

// Opens `file` for the rest of the process (never closed: what it made may outlive any
// owner); null, with the loader's reason in `why`, when it cannot.
inline void* openSharedLibrary(const char* file, std::string& why) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        why = error ? error : std::string("cannot load ") + file;
    }
    return library;
}

// Sets `slot` to the function `name` of `library`; the first name missing is kept in `why`.
template <class F>
void findSharedSymbol(void* library, const char* file, const char* name, F& slot, std::string& why) {
    slot = reinterpret_cast<F>(dlsym(library, name));
    if (!slot && why.empty()) why = std::string(file) + " has no " + name;
}

} // namespace engine
