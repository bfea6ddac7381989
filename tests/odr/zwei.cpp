// The other file: it agrees with eins.cpp unless told to give Zeitplatz another type or grenze
// another declaration.
struct Zeitplatz {
#ifdef TYP_ANDERS
    double kurs;
#else
    int kurs;
#endif
    int lauf;
};

#ifdef DEKLARATION_ANDERS
extern double grenze;
#else
extern int grenze;
#endif

int platzLesen(const Zeitplatz& p);

int main() { return platzLesen({1, 2}) + static_cast<int>(grenze); }
