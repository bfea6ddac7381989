#include "tests/hilfe/schreibschutz.h"

#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

// The small file system of a test is mounted where the test sees it, and nowhere else: a thread
// still in the namespace the test started in (as the machine is) does not see it.
TEST(KleinesDateisystem, BleibtImEigenenMountNamensraum)
{
    QTemporaryDir dir;
    const QString ort = dir.filePath(QStringLiteral("klein"));
    std::promise<void> gemountet;
    std::future<bool> draussenGesehen = std::async(std::launch::async, [&, bereit = gemountet.get_future()] {
        bereit.wait();
        return Eingehaengt("/proc/thread-self/mountinfo", ort);
    });
    {
        KleinesDateisystem fs(ort, 64);
        gemountet.set_value();
        if (!fs.bereit())
            GTEST_SKIP() << fs.grund();
        EXPECT_TRUE(Eingehaengt("/proc/thread-self/mountinfo", ort));
        EXPECT_FALSE(draussenGesehen.get()) << "mounted in the namespace the test started in";
    }
    EXPECT_FALSE(Eingehaengt("/proc/thread-self/mountinfo", ort));
}
