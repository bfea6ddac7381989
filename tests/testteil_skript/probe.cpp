// A stand-in test program for tests/hilfe/testteil.sh: PROBE says how its second test ends.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {
std::string probe()
{
    const char* p = std::getenv("PROBE");
    return p ? p : "";
}
} // namespace

TEST(Probe, Erster) { SUCCEED(); }

TEST(Probe, Zweiter)
{
    if (probe() == "beenden")
        std::exit(0);
    if (probe() == "haengen")
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    if (probe() == "fehler")
        FAIL() << "so gewollt";
}

TEST(Probe, Dritter) { SUCCEED(); }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
