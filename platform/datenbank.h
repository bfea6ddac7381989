#pragma once
// The competition file's database: one connection per open file, short-lived reads, statements with
// bound values, transactions. SQLite underneath; text compares and sorts the way German users expect
// (collation DEUTSCH, LIKE, upper and lower fold umlauts as well as ASCII).
//
//   auto v = Verbindung::oeffnen(pfad);
//   for (const Zeile& z : v->lesen("select id_gruppe, gruppenname from gruppen order by sort"))
//       ... z["gruppenname"].alsText() ...
//   Transaktion t(*v);
//   v->ausfuehren("delete from gruppen");
//   v->ausfuehren("insert into gruppen (id_gruppe, gruppenname) values (?, ?)", {1, name});
//   t.bestaetigen(); // without it, the destructor rolls everything back

#include "platform/dateidienste.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
}
struct sqlite3_stmt;
class QTemporaryDir;

// One value read from or bound into a statement: null, whole number, number with decimals or text.
class Wert {
public:
    Wert() = default; // null
    Wert(std::nullptr_t) {}
    Wert(int v) : m_wert(static_cast<int64_t>(v)) {}
    Wert(long v) : m_wert(static_cast<int64_t>(v)) {}
    Wert(long long v) : m_wert(static_cast<int64_t>(v)) {}
    Wert(unsigned v) : m_wert(static_cast<int64_t>(v)) {}
    Wert(unsigned long v) : m_wert(static_cast<int64_t>(v)) {}
    Wert(double v) : m_wert(v) {}
    Wert(bool v) : m_wert(static_cast<int64_t>(v ? 1 : 0)) {}
    Wert(const QString& v) : m_wert(v) {}
    Wert(const char* v) : m_wert(QString::fromUtf8(v)) {}
    template <typename T>
    Wert(const std::optional<T>& v) : Wert(v ? Wert(*v) : Wert())
    {
    }

    bool istNull() const { return std::holds_alternative<std::monostate>(m_wert); }
    bool istText() const { return std::holds_alternative<QString>(m_wert); }
    bool istZahl() const { return !istNull() && !istText(); }
    bool istGanzzahl() const { return std::holds_alternative<int64_t>(m_wert); }

    // Null reads as 0, "" and false; a number with decimals is rounded to the nearest whole number.
    int64_t alsInt64() const;
    int alsInt() const { return static_cast<int>(alsInt64()); }
    double alsDouble() const;
    QString alsText() const;
    bool alsBool() const { return alsDouble() != 0.0; } // any value other than 0 is yes
    std::optional<int> alsOptInt() const { return istNull() ? std::nullopt : std::optional<int>(alsInt()); }

    bool operator==(const Wert& o) const { return m_wert == o.m_wert; }

private:
    std::variant<std::monostate, int64_t, double, QString> m_wert;
};

using Werte = std::vector<Wert>;

// One row of a result; columns by position or by name (case ignored, as the column aliases are).
class Zeile {
public:
    const Wert& operator[](int spalte) const;
    const Wert& operator[](const QString& name) const;
    const Wert& operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    int spalten() const { return static_cast<int>(m_werte.size()); }

private:
    friend class Verbindung;
    int index(const QString& name) const;
    std::shared_ptr<const QStringList> m_namen;
    std::vector<Wert> m_werte;
};

// All rows of a query, read at once: the statement is finished before the caller sees a row.
class Ergebnis {
public:
    int anzahl() const { return static_cast<int>(m_zeilen.size()); }
    bool leer() const { return m_zeilen.empty(); }
    const Zeile& operator[](int i) const { return m_zeilen.at(static_cast<size_t>(i)); }
    const Zeile& erste() const { return m_zeilen.at(0); }
    const Zeile& letzte() const { return m_zeilen.at(m_zeilen.size() - 1); }
    auto begin() const { return m_zeilen.begin(); }
    auto end() const { return m_zeilen.end(); }

private:
    friend class Verbindung;
    std::vector<Zeile> m_zeilen;
};

// Every failure of the database layer. `art` tells the caller what to say to the operator; text()
// says it in German, technischerText() keeps the engine's own words for the log.
class Datenbankfehler : public std::runtime_error {
public:
    enum class Art {
        Sql,               // a statement failed for a reason of its own (syntax, constraint, ...)
        NichtVorhanden,    // no file at the path
        KeinZugriff,       // the file exists but cannot be opened
        KeineDatenbank,    // the file is not a database this program can read
        JetDatenbank,      // a database file of the Windows-era engine (Jet / ACE)
        Belegt,            // another program holds a lock on the file
        Voll,              // no room left on the disk
        Schreibgeschuetzt, // the file or its folder cannot be written (any more)
        Beschaedigt,       // the file's content is damaged
        Verschwunden,      // the open file was deleted or replaced by another one
        Datentraeger,      // the disk failed to read or write
        Abgebrochen,       // a program stopped in the middle of a change; only a writer may mend it
    };
    // `text` is what the operator reads; `technisch` what the engine said, when it said anything.
    Datenbankfehler(Art art, const QString& text, const QString& sql = {}, const QString& technisch = {});
    Art art() const { return m_art; }
    QString text() const { return m_text; } // German, ready to follow "...:\n" in a message
    QString technischerText() const { return m_technisch.isEmpty() ? m_text : m_technisch; }
    QString sql() const { return m_sql; } // the statement that failed, if any

    // The operator's words for a kind the engine reported.
    static QString grund(Art art);

private:
    Art m_art;
    QString m_text;
    QString m_sql;
    QString m_technisch;
};

// What kind of file lies at a path, judged by its first bytes alone.
enum class Dateiart { Fehlt, Unlesbar, Sqlite, Jet, Andere };
Dateiart DateiartErkennen(const QString& pfad);

class Transaktion;
struct Anweisungsspeicher;

class Verbindung {
public:
    // Opens an existing database for reading and writing. A file that is not an SQLite database
    // is refused before the engine touches it, so it stays exactly as it was.
    static std::shared_ptr<Verbindung> oeffnen(const QString& pfad);
    // Opens an existing database only to read it: file and folder may be read-only (a CD, a
    // write-protected stick); nothing is ever written to it or beside it. A file that a crashed
    // program left in the middle of a change is read as last committed.
    static std::shared_ptr<Verbindung> lesendOeffnen(const QString& pfad);
    // Creates a new, empty database; an existing file at the path is refused.
    static std::shared_ptr<Verbindung> anlegen(const QString& pfad);

    ~Verbindung();
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    const QString& pfad() const { return m_pfad; }
    // The file itself as it was opened, under whatever name (platform/dateidienste.h).
    const Dateikennung& kennung() const { return m_kennung; }
    bool offen() const { return m_db != nullptr; }
    void schliessen();

    // Runs a query with bound values (one `?` per value) and returns every row.
    Ergebnis lesen(const QString& sql, const Werte& werte = {});
    // First column of the first row; null when there is no row.
    Wert wert(const QString& sql, const Werte& werte = {});
    // Runs one statement that changes data or schema; returns the number of rows changed.
    int ausfuehren(const QString& sql, const Werte& werte = {});
    // Id the database gave the last inserted row (auto-number).
    int64_t letzteId() const;

    // Ordinary tables, names exactly as created (case kept).
    QStringList tabellen();
    bool tabelleVorhanden(const QString& name); // exact letters, case included

    bool inTransaktion() const;

    // How far the file has come: `fremd` moves when another connection changed it, `eigen` with
    // every row this connection changed (also rolled back). Equal marks: nothing changed between.
    struct Dateistand {
        std::int64_t fremd = -1, eigen = -1;
        bool operator==(const Dateistand&) const = default;
    };
    Dateistand dateistand();

    // Puts the whole content of the database `quelle` reads into this connection's file, in one
    // transaction of the file itself: it keeps its inode and birth time, and a crash on the way
    // leaves it as it was (the journal plays it back). Read through that connection, it is the
    // content the caller looked at, whatever lies at its path meanwhile. False, nothing written,
    // when another connection changed the file since this one last read it. `teilGeschrieben` is
    // told after each part written before the commit.
    bool inhaltUebernehmen(Verbindung& quelle, const std::function<void()>& teilGeschrieben = {});

    // How long a statement waits for another station's lock before it fails as Belegt, in ms.
    static constexpr int Wartezeit = 2000;
    int wartezeit() const { return m_wartezeit; }
    void wartezeitSetzen(int ms);

    SQLite::Database& db() { return *m_db; }

    // Different statement texts kept per connection at most.
    static constexpr int AnweisungenBehalten = 500;

private:
    Verbindung() = default;
    enum class Modus { Schreiben, Lesen, Neu };
    static std::shared_ptr<Verbindung> verbinden(const QString& pfad, Modus modus);
    static std::shared_ptr<Verbindung> ueberKopieLesen(const QString& pfad, Datenbankfehler::Art ohneKopie);
    friend class Befehl;
    friend class Transaktion;

    QString m_pfad;
    Dateikennung m_kennung;
    bool m_nurLesen = false; // opened to read, or a private copy that refuses writing
    int m_wartezeit = Wartezeit;
    // The private copy a source is read from when it cannot be read in place; outlives m_db.
    std::unique_ptr<QTemporaryDir> m_kopie;
    std::unique_ptr<SQLite::Database> m_db;
    // Statements with values, prepared once per connection: parsing one costs more than running
    // it. Declared after m_db, so they are finalized before it closes.
    std::unique_ptr<Anweisungsspeicher> m_anweisungen;
};

// While it lives, statements on `db` wait at most `ms` for another station's lock (never longer than
// the connection's own wait), and then as long as before; nothing where `an` is false or the file is
// not open. A try that comes again later waits only briefly, and a step that must not hang the
// screen not at all.
class KurzeWartezeit {
public:
    KurzeWartezeit(std::shared_ptr<Verbindung> db, bool an, int ms);
    ~KurzeWartezeit();
    KurzeWartezeit(const KurzeWartezeit&) = delete;
    KurzeWartezeit& operator=(const KurzeWartezeit&) = delete;

private:
    std::shared_ptr<Verbindung> m_db;
    int m_vorher = 0;
};

// A statement prepared once and run many times with different values (a list written row by row).
class Befehl {
public:
    Befehl(Verbindung& verbindung, const QString& sql);
    ~Befehl();
    int ausfuehren(const Werte& werte = {});

private:
    Verbindung& m_verbindung;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
};

// All statements between construction and bestaetigen() take effect together or not at all.
// Nests: an inner Transaktion is a savepoint of the outer one.
// A transaction that may write takes the file's write lock at once (waiting for another station's
// step to end), so what it reads stays true until it commits; one that only reads shares the file.
class Transaktion {
public:
    enum class Absicht { Schreiben, Lesen };
    explicit Transaktion(Verbindung& verbindung, Absicht absicht = Absicht::Schreiben);
    ~Transaktion(); // rolls back unless confirmed
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void bestaetigen();
    void zuruecknehmen();

private:
    Verbindung& m_verbindung;
    QString m_name;
    bool m_aeusserste = false; // began the transaction: a rollback ends it whole
    bool m_begonnen = false;   // began it with the write lock: a commit ends it
    bool m_offen = true;
};

// The collation every text column of our own files uses: equal when equal without regard to case
// (umlauts included), ordered like a German phone book (ä with a, ß with ss, case last).
int DeutschVergleichen(const QString& a, const QString& b);
// LIKE with % and _, without regard to case (umlauts included).
bool WieMuster(const QString& text, const QString& muster, QChar escape = QChar());
