// Each script asks scripts/setup.sh for the packages of its own task only:
// playing never installs the browser build, chromium, the package checks or
// the test libraries, and the test command asks for everything it runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sim/sim_fixture.h"

namespace {

const std::string SOURCE = QUARNEL_SOURCE_DIR;

// The groups of the script's first call of setup.sh that installs.
std::string groups_asked_by(const std::string &script)
{
    std::istringstream lines(read_file(SOURCE + "/" + script));
    const std::regex call("setup\\.sh\"? +([a-z][a-z ]*[a-z])");
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, m, call))
            return m[1];
    return "";
}

std::set<std::string> packages_of(const std::string &groups)
{
    std::string command = "bash '" + SOURCE + "/scripts/setup.sh' --list " + groups;
    std::set<std::string> packages;
    FILE *out = popen(command.c_str(), "r");
    char line[256];
    while (out != nullptr && fgets(line, sizeof line, out) != nullptr)
        packages.insert(std::string(line, strcspn(line, "\n")));
    EXPECT_TRUE(out != nullptr && pclose(out) == 0) << command;
    return packages;
}

TEST(SetupGroups, EachScriptAsksForThePackagesOfItsTaskOnly)
{
    struct Case {
        const char *script, *groups;
        std::vector<std::string> needs, never;
    } cases[] = {
        {"scripts/run.sh", "play", {"cmake", "libsdl1.2-dev", "libgl1-mesa-dri", "x11-utils"},
         {"chromium", "emscripten", "nodejs", "lintian", "libgtest-dev", "libbenchmark-dev", "xvfb"}},
        {"scripts/web.sh", "web", {"emscripten", "nodejs"}, {"chromium", "lintian", "libgtest-dev"}},
        {"scripts/bench.sh", "test", {"libbenchmark-dev"}, {"emscripten", "lintian"}},
        // Everything the whole command runs: the tiers, the package check,
        // the browser tier and the fuzz targets.
        {"scripts/test.sh", "test package web",
         {"libgtest-dev", "xvfb", "lintian", "emscripten", "chromium", "libclang-rt-dev"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(groups_asked_by(c.script), c.groups);
        std::set<std::string> packages = packages_of(c.groups);
        for (const std::string &p : c.needs)
            EXPECT_EQ(packages.count(p), 1u) << "does not ask for " << p;
        for (const std::string &p : c.never)
            EXPECT_EQ(packages.count(p), 0u) << "asks for " << p;
    }
}

}  // namespace
