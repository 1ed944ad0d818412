// zol: the desktop with the accessory. Until the scripted runner and the window exist, it
// starts the system on virtual time, lets a few virtual minutes pass, and prints what the
// accessory did.
#include <cstdio>
#include <string>

#include "frontends/session/session.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: zol [--headless]\n");
            return 0;
        }
        if (arg != "--headless") {
            std::fprintf(stderr, "zol: unknown option %s (known: --headless, --help)\n", argv[i]);
            return 2;
        }
    }
    session::Session s;
    s.desktop().set_transcript([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    s.start();
    std::printf("accessory started; menu entries:");
    for (const auto& e : s.desktop().accessory_menu()) std::printf(" \"%s\"", e.text.c_str());
    std::printf("\n");
    s.desktop().run_for_ms(3 * 60 * 1000);
    std::printf("after 3 virtual minutes: %zu service calls, %llu screen updates, %zu faults\n",
                s.desktop().calls().size(),
                static_cast<unsigned long long>(s.desktop().update_brackets()),
                s.machine().faults().size());
    for (const auto& f : s.machine().faults().all())
        std::printf("fault (%s): %s\n", f.source.c_str(), f.what.c_str());
    return s.machine().faults().empty() ? 0 : 1;
}
