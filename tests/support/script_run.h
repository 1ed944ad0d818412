#pragma once
// Plays a script text through the zol command's runner on a fresh session, as `zol --headless
// --script` would, and keeps what it printed. Each test writes its own file (ctest runs the
// cases side by side).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/script/runner.h"

namespace script_run {

struct ScriptRun {
    int code;
    std::string out, err;
};

inline ScriptRun run(const std::string& script) {
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".zol";
    std::ofstream(path) << script;
    std::ostringstream out, err;
    const int code = script::run_script_file(path, {}, out, err);
    std::remove(path.c_str());
    return {code, out.str(), err.str()};
}

}  // namespace script_run
