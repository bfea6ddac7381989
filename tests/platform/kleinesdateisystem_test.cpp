#include "tests/hilfe/schreibschutz.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

namespace {

// Whether the mount table of the calling thread's namespace lists a mount at `ziel`.
bool eingehaengt(const QString& ziel)
{
    QFile f(QStringLiteral("/proc/thread-self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray punkt = QFile::encodeName(QFileInfo(ziel).canonicalFilePath());
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (const QList<QByteArray> felder = zeile.split(' '); felder.size() > 4 && felder[4] == punkt)
            return true;
    return false;
}

} // namespace

// The small file system of a test is mounted where the test sees it, and nowhere else: a thread
// still in the namespace the test started in (as the machine is) does not see it.
TEST(KleinesDateisystem, BleibtImEigenenMountNamensraum)
{
    QTemporaryDir dir;
    const QString ort = dir.filePath(QStringLiteral("klein"));
    std::promise<void> gemountet;
    std::future<bool> draussenGesehen = std::async(std::launch::async, [&, bereit = gemountet.get_future()] {
        bereit.wait();
        return eingehaengt(ort);
    });
    {
        KleinesDateisystem fs(ort, 64);
        gemountet.set_value();
        if (!fs.bereit())
            GTEST_SKIP() << fs.grund();
        EXPECT_TRUE(eingehaengt(ort));
        EXPECT_FALSE(draussenGesehen.get()) << "mounted in the namespace the test started in";
    }
    EXPECT_FALSE(eingehaengt(ort));
}
