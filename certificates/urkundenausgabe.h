#pragma once
// The certificates: one page per ranked team or racer of every group whose final is decided, the
// stored layout drawn on each with its placeholders filled in, all in one PDF file.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct Torvidazustand;
struct Gruppeneintrag;

// A ranking computation: fills z.Ranglistentabelle 1 .. n for the group, returns n.
using Ranglistenrechnung =
    std::function<int(Torvidazustand& z, const Gruppeneintrag& gruppe, int bisPlatz, const QString& sortierung)>;

// The output screen's fields as typed.
struct Urkundenauswahl {
    QString raenge = QStringLiteral("10");
    bool aufsteigend = false;
    QString versatzVertikal = QStringLiteral("0");
    QString versatzHorizontal = QStringLiteral("0");
};

// The first refusal of the fields, or nothing.
std::optional<QString> UrkundenauswahlPruefen(const Urkundenauswahl& a);

// One certificate's values.
struct Urkunde {
    QString platz;
    QString name;
    QString dritter; // team: the member list; parallel slalom: the club
    QString gruppe;
};

// Placeholders of the kind, each with its value for one certificate, in the order they are replaced.
std::vector<std::pair<QString, QString>> Platzhalterwerte(bool team, const Urkunde& u,
                                                          const QString& veranstaltungsdatum, const QDate& heute);
// Every occurrence of every placeholder replaced; replaced text is not looked at again.
QString PlatzhalterErsetzen(const QString& text, const std::vector<std::pair<QString, QString>>& werte);
// The member list on two lines, broken at the ", " nearest to 60 % of its length.
QString TeilnehmerZweizeilig(const QString& mitglieder);

// Parallel slalom drawn by qualification times: places 1 .. k by the walk from best to worst, equal
// places only for equal place-and-time keys; then the p best. Returns the indices (1-based, in table
// order) of the entries taken; the places in z.Ranglistentabelle are replaced.
std::vector<int> NachQualizeitNummerieren(Torvidazustand& z, int k, int p, bool aufsteigend);

// The run: checks the fields (a refusal is shown), writes the file. The path written, or empty.
QString UrkundenAusgeben(Torvidazustand& z, const Urkundenauswahl& auswahl, const Ranglistenrechnung& rangliste,
                         const QDate& heute = QDate::currentDate());
