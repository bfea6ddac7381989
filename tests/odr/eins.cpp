// One file of a small program for the build's type comparison (odr_test.sh).
struct Zeitplatz {
    int kurs;
    int lauf;
};

int grenze = 5;

int platzLesen(const Zeitplatz& p) { return p.kurs * 10 + p.lauf + grenze; }
