#pragma once
// The heats of a parallel-slalom group as the pairing lists show them: both racers known, first
// round first, placement brackets before the main bracket, finals last.
#include <QString>
#include <vector>

class Verbindung;

struct PSPaarung {
    int rundederletzten = 0;
    int umplatz = 0;
    int rennen = 0;
    QString lauf; // course of participant 1 in run 1: "r" or "b"
    int id_teilnehmer1 = 0;
    int id_teilnehmer2 = 0;
    int sieger = 0;
};

std::vector<PSPaarung> PSPaarungenLesen(Verbindung& v, int id_gruppe);

// Caption of a heat on screen: "Finale", "Finale um Platz 3", "1/4 Finale  –  Rennen 2",
// "1/4 Finale  –  Rennen 2 um Platz 5".
QString Heatbezeichnung(const PSPaarung& p);
// Heading of a round on paper: "Finale", "Finale um Platz 3", "1/4 Finale", "1/4 Finale  –  um Platz 5".
QString Rundenueberschrift(const PSPaarung& p);

// Course of a racer in a run: "r" or "b"; empty when the heat's course is neither.
QString Kurs(const QString& lauf, bool teilnehmer1, int durchgang);

// The time behind of the racer with the greater total, "+ 0,35", compared in whole hundredths so that
// totals that print alike count as equal; empty for the other racer and for equal totals.
QString Rueckstand(double gesamt, double andererGesamt);
