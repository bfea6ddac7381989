/*
 * Opens SQLite files and turns what the engine reports into a Datenbankfehler with a German
 * reason. verbinden judges the file before the engine touches it, opens it, registers the
 * collation and text functions, and tries an existing file with a first query; a file that cannot
 * be read in place goes to ueberKopieLesen. Engine errors pass through fehlerVon, which gathers
 * codes and file state, and einordnen, which picks the kind. Text functions and collation work on
 * Unicode text, so a connection must have them registered before its statements run.
 */
#include "platform/datenbank.h"

#include "platform/datenbankintern.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <cerrno>

using namespace Datenbankintern;

// ---------------------------------------------------------------------------------------------
// Errors

Datenbankfehler::Datenbankfehler(Art art, const QString& text, const QString& sql, const QString& technisch)
    : std::runtime_error(((technisch.isEmpty() ? text : technisch)
                          + (sql.isEmpty() ? QString() : QStringLiteral(" [") + sql + QStringLiteral("]")))
                             .toStdString()),
      m_art(art), m_text(text), m_sql(sql), m_technisch(technisch)
{
}

// No full stop at the end of a reason: fehlerBauen appends the engine's words in brackets for
// Art::Sql.
QString Datenbankfehler::grund(Art art)
{
    switch (art) {
    case Art::Sql: return QStringLiteral("Die Datenbank hat die Anweisung abgewiesen");
    case Art::NichtVorhanden: return QStringLiteral("Die Datei ist nicht vorhanden");
    case Art::KeinZugriff: return QStringLiteral("Die Datei kann nicht geöffnet werden");
    case Art::KeineDatenbank: return QStringLiteral("Die Datei ist keine Bewerbsdatei");
    case Art::JetDatenbank: return QStringLiteral("Die Datei ist eine Jet-Datenbank");
    case Art::Belegt: return QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt");
    case Art::Voll: return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei");
    case Art::Schreibgeschuetzt: return QStringLiteral("Die Datei oder ihr Ordner ist schreibgeschützt");
    case Art::Beschaedigt: return QStringLiteral("Die Datei ist beschädigt");
    case Art::Verschwunden: return QStringLiteral("Die Datei wurde gelöscht oder durch eine andere ersetzt");
    case Art::Datentraeger: return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler");
    case Art::Abgebrochen:
        return QStringLiteral("Die Datei wurde von einem abgebrochenen Programm mitten in einer Änderung verlassen");
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Comparison the way the operator reads names

namespace {

// UTF-8 writes characters beyond ASCII with bytes from 0x80 up, so looking at single bytes is
// enough. An empty text counts as ASCII.
bool nurAscii(const unsigned char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

unsigned char klein(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Base letters: without case, accents and umlaut dots; ß as ss.
QString grundform(const QString& gefaltet)
{
    // Decomposition splits "ü" into "u" and a combining mark, and the loop drops the mark:
    // "müller" becomes "muller". The letters replaced by hand below have no such decomposition.
    QString zerlegt = gefaltet.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(zerlegt.size());
    for (QChar c : zerlegt) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing: continue;
        default: break;
        }
        switch (c.unicode()) {
        case 0x00DF: r += QStringLiteral("ss"); break; // ß
        case 0x00E6: r += QStringLiteral("ae"); break; // æ
        case 0x0153: r += QStringLiteral("oe"); break; // œ
        case 0x00F8: r += QLatin1Char('o'); break;     // ø
        default: r += c;
        }
    }
    return r;
}

int vorzeichen(int v) { return (v > 0) - (v < 0); }

// Shortcut for kollationDeutsch that must order ASCII texts exactly as DeutschVergleichen does:
// small letters by code, then the shorter text first ("Ann" before "Anna"). A difference between
// the two would make the sort order contradict itself when plain and accented names are mixed.
int asciiVergleichen(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = klein(a[i]), y = klein(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return vorzeichen(na - nb);
}

// The engine passes lengths, not terminated strings. An index built with this collation keeps the
// order it was built in, so after a change to the comparison such an index must be rebuilt.
int kollationDeutsch(void*, int na, const void* pa, int nb, const void* pb)
{
    auto* a = static_cast<const unsigned char*>(pa);
    auto* b = static_cast<const unsigned char*>(pb);
    if (nurAscii(a, na) && nurAscii(b, nb))
        return asciiVergleichen(a, na, b, nb);
    return DeutschVergleichen(QString::fromUtf8(reinterpret_cast<const char*>(a), na),
                              QString::fromUtf8(reinterpret_cast<const char*>(b), nb));
}

QString textArgument(sqlite3_value* v)
{
    // The text is fetched before its length: fetching may convert the value to UTF-8, and the byte
    // count must be that of the converted text.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void ergebnisText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray b = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since b is gone when this function
    // returns.
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// Takes the place of the engine's own LIKE, which by default ignores case for ASCII letters only.
// As usual in SQL, a NULL argument gives NULL, not false.
void funktionLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // X LIKE Y [ESCAPE Z] arrives as like(Y, X [, Z])
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    QChar escape;
    if (argc == 3) {
        const QString e = textArgument(argv[2]);
        // Counted in UTF-16 units: an empty text is refused, and so is a character that takes two
        // units.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    // The pattern comes first in argv, but WieMuster wants the text first, hence the swap. A null
    // escape means that no ESCAPE was given.
    sqlite3_result_int(ctx, WieMuster(textArgument(argv[1]), textArgument(argv[0]), escape) ? 1 : 0);
}

// Covers letters such as "ä", which the built-in function leaves alone. NULL is answered first,
// because textArgument would turn it into an empty text.
void funktionUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        ergebnisText(ctx, textArgument(argv[0]).toUpper());
}

void funktionLower(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        ergebnisText(ctx, textArgument(argv[0]).toLower());
}

// ---------------------------------------------------------------------------------------------
// What the engine reports

// What went wrong, judged by the engine's extended result code; an I/O error is looked at more
// closely (the file moved, what the system said, the file and folder as they are now), since the
// engine reports a full disk or a write-protected file on some paths only as "disk I/O error".
Datenbankfehler::Art einordnen(int code, int systemfehler, bool bewegt, const QString& pfad)
{
    using A = Datenbankfehler::Art;
    // The low byte of an extended code is its primary code: SQLITE_READONLY_DBMOVED is 1032, and
    // 1032 & 0xff gives 8, SQLITE_READONLY. The inner switch then looks at the full code.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return A::Belegt;
    case SQLITE_FULL: return A::Voll;
    case SQLITE_READONLY:
        switch (code) {
        case SQLITE_READONLY_DBMOVED: return A::Verschwunden;
        // A journal or log that only a writer may play back: nothing here refuses writing.
        case SQLITE_READONLY_ROLLBACK:
        case SQLITE_READONLY_RECOVERY: return A::Abgebrochen;
        default: return A::Schreibgeschuetzt;
        }
    case SQLITE_PERM: return A::Schreibgeschuetzt;
    case SQLITE_CORRUPT: return A::Beschaedigt;
    case SQLITE_NOTADB: return A::KeineDatenbank;
    // These two say too little about the cause, so they go on to the checks below, whose order
    // decides when several apply.
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: break;
    default: return A::Sql;
    }
    // Lack of memory says nothing about the file, so the file is not looked at for a reason.
    if (code == SQLITE_IOERR_NOMEM)
        return A::Sql;
    if (bewegt)
        return A::Verschwunden;
    if (systemfehler == ENOSPC || systemfehler == EDQUOT)
        return A::Voll;
    // fehlerVon leaves the path empty for a read-only connection, where a missing write permission
    // would explain nothing.
    if (!pfad.isEmpty()) {
        const QFileInfo info(pfad);
        if (!info.exists())
            return A::Verschwunden;
        // The folder counts too, since the journal is made beside the file.
        if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
            return A::Schreibgeschuetzt;
    }
    if (systemfehler == EROFS || systemfehler == EPERM || systemfehler == EACCES)
        return A::Schreibgeschuetzt;
    // Nothing more precise was found: a failed open stays an access problem, the rest is put down
    // to the disk.
    return (code & 0xff) == SQLITE_CANTOPEN ? A::KeinZugriff : A::Datentraeger;
}

QString technisch(const QString& meldung, int code) { return meldung + QStringLiteral(" (%1)").arg(code); }

// The operator reads the German reason; a statement refused for a reason of its own keeps the
// engine's words after it, since no German wording would say more.
Datenbankfehler fehlerBauen(Datenbankfehler::Art art, const QString& engine, const QString& sql, const QString& technik)
{
    const QString text = art == Datenbankfehler::Art::Sql
                             ? Datenbankfehler::grund(art) + QStringLiteral(" (") + engine + QLatin1Char(')')
                             : Datenbankfehler::grund(art);
    return Datenbankfehler(art, text, sql, technik);
}

// The collation and the text functions every connection brings along.
void registrieren(sqlite3* db)
{
    // sqlFehler throws, so the first failed registration ends the opening; a connection without
    // its collation is not handed out.
    auto pruefen = [db](int rc) {
        if (rc != SQLITE_OK)
            sqlFehler(db, {});
    };
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets the engine
    // reuse results. A function registered with it must not depend on settings or other state.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    pruefen(sqlite3_create_collation(db, "DEUTSCH", SQLITE_UTF8, nullptr, kollationDeutsch));
    pruefen(sqlite3_create_function(db, "like", 2, flags, nullptr, funktionLike, nullptr, nullptr));
    // The engine tells functions apart by argument count too; without this second entry, LIKE with
    // ESCAPE would still run the built-in version.
    pruefen(sqlite3_create_function(db, "like", 3, flags, nullptr, funktionLike, nullptr, nullptr));
    pruefen(sqlite3_create_function(db, "upper", 1, flags, nullptr, funktionUpper, nullptr, nullptr));
    pruefen(sqlite3_create_function(db, "lower", 1, flags, nullptr, funktionLower, nullptr, nullptr));
}

} // namespace

Datenbankfehler Datenbankintern::fehlerVon(sqlite3* db, const QString& sql, const char* meldung)
{
    // Code and message are taken before the file is asked about, as further calls on the
    // connection can replace them. A caller that has kept the message passes it in `meldung`.
    const int code = sqlite3_extended_errcode(db);
    const QString m = QString::fromUtf8(meldung ? meldung : sqlite3_errmsg(db));
    int bewegt = 0;
    // Where the question cannot be answered, the file counts as not moved, and einordnen goes by
    // its other signs.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &bewegt) != SQLITE_OK)
        bewegt = 0;
    const char* datei = sqlite3_db_filename(db, "main");
    const bool nurLesen = sqlite3_db_readonly(db, "main") == 1;
    const Datenbankfehler::Art art = einordnen(code, sqlite3_system_errno(db), bewegt != 0,
                                               nurLesen || !datei ? QString() : QString::fromUtf8(datei));
    return fehlerBauen(art, m, sql, technisch(m, code));
}

void Datenbankintern::sqlFehler(sqlite3* db, const QString& sql) { throw fehlerVon(db, sql); }

// After schliessen the pointer is empty; throwing here keeps a null handle from reaching the
// engine. inTransaktion and wartezeitSetzen therefore throw on a closed connection.
sqlite3* Datenbankintern::handle(const std::unique_ptr<SQLite::Database>& db)
{
    if (!db)
        throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Die Verbindung ist geschlossen"));
    return db->getHandle();
}

// Compares in two steps: base letters decide, and only a tie there is settled by the accents.
// "Muller" comes before "Müller", and both before "Mullner"; "MÜLLER" and "Müller" give 0, because
// the case is folded first.
int DeutschVergleichen(const QString& a, const QString& b)
{
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    if (fa == fb)
        return 0;
    const int grund = vorzeichen(grundform(fa).compare(grundform(fb)));
    return grund != 0 ? grund : vorzeichen(fa.compare(fb));
}

bool WieMuster(const QString& text, const QString& muster, QChar escape)
{
    const QString t = text.toCaseFolded();
    const QString m = muster.toCaseFolded();
    // The pattern is folded already, so the escape character must be as well, or a capital letter
    // as escape would not be found in it.
    const QChar esc = escape.isNull() ? QChar() : escape.toCaseFolded();
    // Classic two-pointer match with one backtrack point for the last %.
    qsizetype ti = 0, mi = 0, sternM = -1, sternT = 0;
    while (ti < t.size()) {
        if (mi < m.size()) {
            QChar c = m.at(mi);
            // The character after the escape must match as itself, even % or _. If it does not,
            // control falls to the backtracking below. An escape at the very end of the pattern is
            // treated as an ordinary character.
            if (!esc.isNull() && c == esc && mi + 1 < m.size()) {
                if (m.at(mi + 1) == t.at(ti)) {
                    mi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == QLatin1Char('%')) {
                // A % is first tried as matching nothing; its place and the text position are kept
                // for a later retry.
                sternM = mi++;
                sternT = ti;
                continue;
            } else if (c == QLatin1Char('_') || c == t.at(ti)) {
                ++mi;
                ++ti;
                continue;
            }
        }
        // Without an earlier % there is nothing to retry, so the mismatch is final.
        if (sternM < 0)
            return false;
        // The last % takes in one more character and the rest is tried again. "abcbd" against
        // "a%bd": the first "b" matches but "c" is not "d", so % grows to "bc" and "bd" then fits.
        // Earlier % need no retry, as the last one can take in whatever they would.
        mi = sternM + 1;
        ti = ++sternT;
    }
    // The text is used up; what is left of the pattern matches only if it consists of % signs, so
    // an empty text matches "" and "%".
    while (mi < m.size() && m.at(mi) == QLatin1Char('%'))
        ++mi;
    return mi == m.size();
}

// ---------------------------------------------------------------------------------------------
// Opening, closing and waiting

Dateiart DateiartErkennen(const QString& pfad)
{
    QFileInfo info(pfad);
    if (!info.exists())
        return Dateiart::Fehlt;
    QFile f(pfad);
    // isFile is asked before open, so a FIFO or device is not opened and cannot make the program
    // wait.
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return Dateiart::Unlesbar;
    // Enough for both signatures: SQLite's fills bytes 0 to 15, the Jet and ACE ones bytes 4 to
    // 18. An empty file yields Andere, although the engine itself would accept it as a new
    // database.
    const QByteArray kopf = f.read(32);
    if (kopf.startsWith(QByteArray("SQLite format 3\0", 16)))
        return Dateiart::Sqlite;
    const QByteArray jet = kopf.mid(4, 15);
    if (jet == "Standard Jet DB" || jet == "Standard ACE DB")
        return Dateiart::Jet;
    return Dateiart::Andere;
}

namespace {

// Bytes 18 and 19 of the header are 2 for a file in WAL mode.
bool walModus(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than 20 bytes counts as not in WAL mode; the size check also guards the two
    // index accesses.
    const QByteArray kopf = f.read(20);
    return kopf.size() == 20 && kopf[18] == 2 && kopf[19] == 2;
}

} // namespace

std::shared_ptr<Verbindung> Verbindung::oeffnen(const QString& pfad) { return verbinden(pfad, Modus::Schreiben); }
std::shared_ptr<Verbindung> Verbindung::lesendOeffnen(const QString& pfad) { return verbinden(pfad, Modus::Lesen); }
std::shared_ptr<Verbindung> Verbindung::anlegen(const QString& pfad) { return verbinden(pfad, Modus::Neu); }

// The checks ahead of the open exist for the sake of the message: each cause gets its own kind and
// reason, where the engine would often report only a failed open.
std::shared_ptr<Verbindung> Verbindung::verbinden(const QString& pfad, Modus modus)
{
    using A = Datenbankfehler::Art;
    const QFileInfo info(pfad);
    const bool neu = modus == Modus::Neu;
    if (neu) {
        // Without this, creating would open a database that is already there and go on to change
        // it.
        if (info.exists())
            throw Datenbankfehler(A::KeinZugriff, QStringLiteral("Die Datei ist schon vorhanden"));
    } else {
        switch (DateiartErkennen(pfad)) {
        case Dateiart::Fehlt: throw Datenbankfehler(A::NichtVorhanden, Datenbankfehler::grund(A::NichtVorhanden));
        case Dateiart::Unlesbar:
            throw Datenbankfehler(A::KeinZugriff, QStringLiteral("Die Datei kann nicht gelesen werden"));
        case Dateiart::Jet: throw Datenbankfehler(A::JetDatenbank, Datenbankfehler::grund(A::JetDatenbank));
        case Dateiart::Andere: throw Datenbankfehler(A::KeineDatenbank, Datenbankfehler::grund(A::KeineDatenbank));
        case Dateiart::Sqlite: break;
        }
        // Writing needs the file and, for the journal, its folder.
        if (modus == Modus::Schreiben && (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable()))
            throw Datenbankfehler(A::KeinZugriff, Datenbankfehler::grund(A::Schreibgeschuetzt));
        // Even to read, the engine writes the index file beside a file in WAL mode (and makes it).
        if (modus == Modus::Lesen && walModus(pfad))
            return ueberKopieLesen(pfad, A::KeinZugriff);
    }

    std::shared_ptr<Verbindung> v(new Verbindung);
    v->m_pfad = pfad;
    v->m_nurLesen = modus == Modus::Lesen;
    try {
        // OPEN_CREATE is set for a new file only; a file that vanishes after the checks then gives
        // an error instead of an empty database in its place.
        const int flags =
            modus == Modus::Lesen ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE | (neu ? SQLite::OPEN_CREATE : 0);
        v->m_db = std::make_unique<SQLite::Database>(QFile::encodeName(pfad).constData(), flags, Wartezeit);
    } catch (const SQLite::Exception& e) {
        const int code = e.getExtendedErrorCode();
        // No usable connection exists yet to ask for more, so only the code is judged, and
        // whatever is neither a lock nor a full disk is reported as no access.
        A art = einordnen(code, 0, false, {});
        if (art != A::Belegt && art != A::Voll)
            art = A::KeinZugriff;
        // A file that cannot be made or opened: most often its folder refuses.
        const QString text = art == A::KeinZugriff && !QFileInfo(info.absolutePath()).isWritable()
                                 ? Datenbankfehler::grund(A::Schreibgeschuetzt)
                                 : Datenbankfehler::grund(art);
        throw Datenbankfehler(art, text, {}, technisch(QString::fromUtf8(e.what()), code));
    }
    // Read after the open, because with Modus::Neu there is no file to identify before it.
    v->m_kennung = DateikennungLesen(pfad);
    sqlite3* db = v->m_db->getHandle();
    // When the system refuses writing, the engine may quietly open the file read-only; better to
    // fail here than at the first change.
    if (modus == Modus::Schreiben && sqlite3_db_readonly(db, "main") == 1)
        throw Datenbankfehler(A::KeinZugriff, Datenbankfehler::grund(A::Schreibgeschuetzt));
    registrieren(db);
    if (!neu) {
        // A damaged file with a proper header fails here, before anyone relies on it.
        try {
            // Opening alone does not read the content; this query makes the engine read header and
            // schema, and meet a lock or leftover journal if there is one.
            v->wert(QStringLiteral("select count(*) from sqlite_master"));
        } catch (const Datenbankfehler& e) {
            // A journal left by a program that stopped in the middle of a change: only a writer may
            // play it back, and the source is not ours to write.
            if (e.art() == A::Abgebrochen && modus == Modus::Lesen) {
                // Closes the failed connection before the file is read by way of a copy.
                v.reset();
                return ueberKopieLesen(pfad, A::Abgebrochen);
            }
            // What the engine can tell (a lock, damage, a journal it cannot roll back) stands;
            // anything else means the file is not one of ours.
            const A art = e.art() == A::Belegt || e.art() == A::Beschaedigt || e.art() == A::Schreibgeschuetzt
                                  || e.art() == A::Datentraeger || e.art() == A::Abgebrochen
                              ? e.art()
                              : A::KeineDatenbank;
            // The operator gets the plain reason for the kind; the engine's words and code go
            // along as technical text, without the trial query.
            throw Datenbankfehler(art, Datenbankfehler::grund(art), {}, e.technischerText());
        }
    }
    return v;
}

Verbindung::~Verbindung() = default;

// The order matters: prepared statements must be gone before their connection closes, and the copy
// may go only once the connection no longer uses it. A second call finds nothing left to release.
void Verbindung::schliessen()
{
    m_anweisungen.reset();
    m_db.reset();
    m_kopie.reset();
}

// The engine leaves autocommit mode from BEGIN until COMMIT or ROLLBACK. It is asked each time
// because some errors, a full disk for example, can make it roll back by itself.
bool Verbindung::inTransaktion() const { return sqlite3_get_autocommit(handle(m_db)) == 0; }

void Verbindung::wartezeitSetzen(int ms)
{
    // Set in the engine first: if the connection is closed this throws, and m_wartezeit keeps its
    // old value.
    sqlite3_busy_timeout(handle(m_db), ms);
    m_wartezeit = ms;
}

// Shortens the waiting time for as long as the object lives. With `an` false or no connection it
// does nothing; otherwise it shares ownership, so the connection is still there when the old time
// is put back.
KurzeWartezeit::KurzeWartezeit(std::shared_ptr<Verbindung> db, bool an, int ms) : m_db(an ? std::move(db) : nullptr)
{
    if (!m_db || !m_db->offen())
        return;
    m_vorher = m_db->wartezeit();
    // The minimum keeps it from lengthening the wait: 200 asked for while 50 is in force stays 50.
    // Nested objects each put back what they found.
    m_db->wartezeitSetzen(std::min(ms, m_vorher));
}

KurzeWartezeit::~KurzeWartezeit()
{
    // The connection may have been closed meanwhile; wartezeitSetzen would then throw, and an
    // exception leaving a destructor ends the program.
    if (m_db && m_db->offen())
        m_db->wartezeitSetzen(m_vorher);
}
