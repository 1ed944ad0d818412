#pragma once
// A shared library opened at its first use, its functions looked up by name: a program that
// never needs the library starts without it and the libraries it brings. Each function the
// program calls is defined with ZOL_LATE_FORWARD and forwards to the library's own, or gives a
// fallback answer where the library cannot be opened.
#include <dlfcn.h>

#include <string>

namespace host {

class LateLibrary {
  public:
    explicit LateLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_) return;
        const char* error = ::dlerror();
        why_ = error ? error : soname;
    }
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the library could not be opened ("" when it was).
    const std::string& why() const { return why_; }
    template <class Function>
    Function* function(const char* name) const {
        return handle_ ? reinterpret_cast<Function*>(::dlsym(handle_, name)) : nullptr;
    }

  private:
    void* handle_;
    std::string why_;
};

}  // namespace host

// Defines NAME(PARAMS) to call LIBRARY's own NAME with ARGS; FALLBACK is the answer without it.
#define ZOL_LATE_FORWARD(LIBRARY, RESULT, NAME, PARAMS, ARGS, FALLBACK)            \
    extern "C" RESULT NAME PARAMS {                                                \
        static auto* const function = (LIBRARY).function<decltype(::NAME)>(#NAME); \
        if (!function) return FALLBACK;                                            \
        return function ARGS;                                                      \
    }
