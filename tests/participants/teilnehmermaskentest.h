#pragma once
// The two participant editors on the shared screen-test fixture: a competition file of the kind,
// opened with the draw and start-number settings of the test, the editor and its two lists.
#include "participants/teilnehmermaske.h"
#include "tests/hilfe/maskentest.h"

class Teilnehmermaskentest : public Maskentest {
protected:
    // A file of the kind ("PS" or "Team"); rows go in before `starten`.
    void dateiAnlegen(const QString& art) { m_pfad = art == u"Team" ? TeamDateiAnlegen(daten) : PSDateiAnlegen(daten); }
    // Statements on the file: through the program once it has the file open.
    void sql(const QString& anweisungen)
    {
        if (f->zustand().DateiOffen)
            SkriptAusfuehren(db(), anweisungen);
        else
            SkriptAusfuehren(*Verbindung::oeffnen(m_pfad), anweisungen);
    }

    // The file opened with these parameters, then the editing screen.
    void starten(int auslosungnach = 1, int startnummernvergabe = 1)
    {
        ASSERT_TRUE(oeffnen(m_pfad));
        z().Auslosungnach = auslosungnach;
        z().Startnummernvergabe = startnummernvergabe;
        abfang.leeren();
        editorOeffnen();
    }
    void editorOeffnen() { maskeOeffnen(QStringLiteral("BearbeitenTeammitglieder")); }
    // F2 with no message left from before: the messages the save showed.
    QStringList mitF2Speichern()
    {
        abfang.leeren();
        taste(Qt::Key_F2);
        return meldungstexte();
    }

    Teilnehmereditor* maske() const { return qobject_cast<Teilnehmereditor*>(f->aktiveMaske()); }
    QLineEdit* feld(const char* name) const { return da<QLineEdit>(name); }
    Auswahlbox* box(const char* name) const { return da<Auswahlbox>(name); }
    Berichtsliste* liste() const { return da<Berichtsliste>("TmgTabelle"); }
    Berichtsliste* treffer() const { return da<Berichtsliste>("PktTabelle"); }

    QStringList spalte(const QString& schluessel, Berichtsliste* l = nullptr) const
    {
        return Maskentest::spalte(l ? l : liste(), schluessel);
    }
    QString zelle(const QString& zeile, const QString& spalte) const { return liste()->text(zeile, spalte); }
    void verlassen(const char* nach = "Code") { Maskentest::verlassen(QString::fromLatin1(nach)); }
    void zeileKlicken(int position, Berichtsliste* l = nullptr) { Maskentest::zeileKlicken(l ? l : liste(), position); }
    void kopfKlicken(int spalte, Berichtsliste* l = nullptr) { Maskentest::kopfKlicken(l ? l : liste(), spalte); }

private:
    // A control the editor must have.
    template <typename T>
    T* da(const char* name) const
    {
        T* w = c<T>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    QString m_pfad;
};
