#include "platform/meldung.h"
#include "platform/meldungsfenster.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The box as shown, answered by Enter: the button Enter presses.
Antwort mitEnter(const Meldungsinhalt& inhalt)
{
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    return MeldungsfensterZeigen(inhalt);
}

} // namespace

TEST(Meldungsfenster, EnterLoeschtNie)
{
    const QString text = QStringLiteral("Wollen Sie die elektrisch gemessene Zeit wirklich löschen?");
    EXPECT_EQ(mitEnter({"Zeit löschen", text, Meldungssymbol::Keins, Meldungsknoepfe::JaNein, Antwort::Nein}),
              Antwort::Nein);
    // A question without a default named keeps its first button.
    EXPECT_EQ(mitEnter({"Frage", "Übernehmen?", Meldungssymbol::Keins, Meldungsknoepfe::JaNein}), Antwort::Ja);
    EXPECT_EQ(mitEnter({"Hinweis", "Gespeichert", Meldungssymbol::Information, Meldungsknoepfe::Ok}), Antwort::Ok);

    // The question before deleting asks through the one display, "Nein" as its default; with no
    // display to ask, that default answers.
    Meldungsinhalt gefragt;
    MeldungsanzeigeSetzen([&gefragt](const Meldungsinhalt& m) {
        gefragt = m;
        return mitEnter(m);
    });
    EXPECT_EQ(Sicherheitsfrage("Zeit löschen", text), Antwort::Nein);
    EXPECT_EQ(gefragt.knoepfe, Meldungsknoepfe::JaNein);
    EXPECT_EQ(gefragt.standard, Antwort::Nein);
    MeldungsanzeigeSetzen({});
    EXPECT_EQ(Sicherheitsfrage("Zeit löschen", text), Antwort::Nein);
}
