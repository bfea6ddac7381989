/*
 * Edit screen for the event data, driven by one table that gives each field its label, widget
 * name, length and place. Building the screen reads the stored row and creates the fields row by
 * row; saving collects their texts and replaces the row. The link between both is the table index:
 * it selects the value, the entry in m_felder and the database column, regardless of where the
 * field stands on screen.
 */
#include "lists_ps/listenkopfmaske.h"

#include "app/maskenteile.h"
#include "app/programm.h"
#include "app/torvidafenster.h"
#include "platform/datenbank.h"
#include "platform/maskenbausteine.h"
#include "platform/meldung.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Layout of one input field. The length is handed to the input and also decides how wide it is
// drawn.
struct Feld {
    const char* beschriftung;
    const char* name;
    int laenge;
    int zeile;   // 1 .. 10
    bool rechts; // right column
};

// In table order; the screen places them by row and column.
constexpr Feld Felder[Listenkopffelder] = {
    {"Veranstalter", "tbVeranstalter", 50, 1, false},
    {"Ausrichter", "tbAusrichter", 50, 2, false},
    {"Wertung", "tbWertung", 50, 2, true},
    {"Strecke", "tbStrecke", 50, 3, false},
    {"Höhe Start", "tbStart", 4, 4, false},
    {"Höhe Ziel", "tbZiel", 4, 4, true},
    {"Höhendifferenz", "tbHDiff", 4, 5, false},
    {"Streckenlänge", "tbLaenge", 4, 5, true},
    {"Schiedsrichter / TD", "tbSchiedsrichter", 50, 6, false},
    {"Trainervertreter", "tbTrainervertreter", 50, 6, true},
    {"Rennleiter", "tbRennleiter", 50, 7, false},
    {"Streckenchef", "tbStreckenchef", 50, 7, true},
    {"Chef Zeitnahme", "tbChefZeitnahme", 50, 8, false},
    {"Torrichterchef", "tbTorrichterchef", 50, 8, true},
    {"Kurssetzer", "tbKurssetzer", 50, 9, false},
    {"Anzahl Tore", "tbAnzahlTore", 2, 9, true},
    {"Startzeit", "tbStartzeit", 5, 10, false},
    {"Wetter", "tbWetter", 50, 10, true},
};

// Label tops of the rows: groups 1-2, 3-5, 6-8, 9-10 with 600 between groups, 400 within.
constexpr int Zeilenoben[11] = {0, 475, 875, 1475, 1875, 2275, 2875, 3275, 3675, 4275, 4675};

} // namespace

void BearbeitenListenkopfAnzeigen(Torvida& f)
{
    MaskeZeigen<Listenkopfmaske>(f, QStringLiteral("BearbeitenListenkopf"));
}

Listenkopfmaske::Listenkopfmaske(Torvida& fenster) : Maske(fenster) {}

void Listenkopfmaske::aufbauen()
{
    Torvidazustand& z = zustand();
    // Stays all empty when the read fails or the table has no row; the fields are then created
    // with empty texts.
    Listenkopf werte{};
    Dateischritt([&] { werte = ListenkopfLesen(*z.BewerbVerbindung).value_or(Listenkopf{}); }, Programmtitel,
                 QStringLiteral("Der Listenkopf kann nicht gelesen werden:\n"));

    // Labels take the pool's names in the order they are made: row by row, left before right.
    int label = 0;
    // The counter is shared by all calls, so the names run Label001, Label002 and so on in
    // creation order. An additional label in the middle renames all that follow it.
    auto beschriftung = [&](const QString& text, int links, int oben, bool fett = false) {
        const QByteArray name = QStringLiteral("Label%1").arg(++label, 3, 10, QLatin1Char('0')).toLatin1();
        QLabel* l = Beschriftung(this, name.constData(), text, links, oben, 1600, 255);
        if (fett)
            l->setFont(Arial(9, true));
        return l;
    };
    for (int zeile = 1; zeile <= 10; ++zeile) {
        const int oben = Zeilenoben[zeile];
        // The whole table is searched for each screen row. Where a row has two fields, the left
        // one stands earlier in the table, and that alone makes left come before right.
        for (int i = 0; i < Listenkopffelder; ++i) {
            const Feld& f = Felder[i];
            if (f.zeile != zeile)
                continue;
            // The input starts 1620 to the right of its label, at 2100 or 9020, and 45 higher, as
            // it is taller than the label (285 against 255).
            const int links = f.rechts ? 7400 : 480;
            beschriftung(QString::fromUtf8(f.beschriftung), links, oben);
            // Lengths 50 and 2 get the wide box of 4300, lengths 4 and 5 the narrow one of 600.
            // The "== 2" concerns only "Anzahl Tore".
            Textfeld* t = Eingabe(this, f.name, links + 1620, oben - 45, f.laenge > 5 || f.laenge == 2 ? 4300 : 600,
                                  285, f.laenge);
            t->setText(werte[static_cast<size_t>(i)]);
            // Stored under the table index and not in creation order, since speichern() reads the
            // array in column order.
            m_felder[static_cast<size_t>(i)] = t;
        }
        // The discipline fills the free right half of row 1. It is derived from the competition
        // kind, is shown as plain labels at the input position 9020, and is not part of the saved
        // row.
        if (zeile == 1) {
            beschriftung(QStringLiteral("Disziplin"), 7400, oben);
            QLabel* art = beschriftung(z.Bewerbsart == u"Team" ? QStringLiteral("Team-Bewerb")
                                                               : QStringLiteral("Parallel-Slalom"),
                                       9020, oben, true);
            // beschriftung() makes every label 1600 wide; this one is widened afterwards and keeps
            // its height.
            art->resize(Twips(2000), art->height());
        }
    }
    connect(Knopf(this, "BearbeitenListenkopf_speichern", QStringLiteral("Speichern (F2)"), 480, 5400, 1455, 375, true),
            &QPushButton::clicked, this, &Listenkopfmaske::speichern);
    connect(Knopf(this, "BearbeitenListenkopf_verwerfen", QStringLiteral("Verwerfen (Esc)"), 11865, 5400),
            &QPushButton::clicked, this, &Listenkopfmaske::verwerfen);
    QLabel* hinweis =
        beschriftung(QStringLiteral("Es müssen nicht alle Felder gefüllt werden.   Nur die Felder, bei denen "
                                    "etwas eingegeben worden ist, erscheinen auch im Listenkopf."),
                     480, 6275);
    hinweis->resize(Twips(12000), hinweis->height());
    QFont kursiv = Arial(9);
    kursiv.setItalic(true);
    hinweis->setFont(kursiv);
    if (m_felder[0])
        m_felder[0]->setFocus();
}

void Listenkopfmaske::speichern()
{
    // Every entry of m_felder is dereferenced, so aufbauen() must have run and the field table
    // must cover rows 1 to 10 without leaving a field out.
    Listenkopf werte;
    for (int i = 0; i < Listenkopffelder; ++i)
        werte[static_cast<size_t>(i)] = m_felder[static_cast<size_t>(i)]->text();
    // Refused, nothing was changed; the typed data stay on screen for another try.
    if (Dateischritt([&] { ListenkopfSpeichern(*zustand().BewerbVerbindung, werte); }, Programmtitel,
                     QStringLiteral("Der Listenkopf kann nicht gespeichert werden:\n")))
        verwerfen();
}
