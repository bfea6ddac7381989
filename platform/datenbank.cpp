#include "platform/datenbank.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Values and rows

int64_t Wert::alsInt64() const
{
    if (auto* i = std::get_if<int64_t>(&m_wert))
        return *i;
    if (auto* d = std::get_if<double>(&m_wert))
        return std::llround(*d);
    if (auto* t = std::get_if<QString>(&m_wert)) {
        bool ok = false;
        const double d = t->trimmed().toDouble(&ok);
        return ok ? std::llround(d) : 0;
    }
    return 0;
}

double Wert::alsDouble() const
{
    if (auto* i = std::get_if<int64_t>(&m_wert))
        return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&m_wert))
        return *d;
    if (auto* t = std::get_if<QString>(&m_wert)) {
        bool ok = false;
        const double d = t->trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

QString Wert::alsText() const
{
    if (auto* t = std::get_if<QString>(&m_wert))
        return *t;
    if (auto* i = std::get_if<int64_t>(&m_wert))
        return QString::number(*i);
    if (auto* d = std::get_if<double>(&m_wert))
        return QString::number(*d, 'g', 15);
    return {};
}

int Zeile::index(const QString& name) const
{
    for (int i = 0; i < m_namen->size(); ++i)
        if (m_namen->at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Wert& Zeile::operator[](int spalte) const
{
    if (spalte < 0 || spalte >= spalten())
        throw Datenbankfehler(Datenbankfehler::Art::Sql,
                              QStringLiteral("Spalte %1 gibt es im Ergebnis nicht").arg(spalte));
    return m_werte[static_cast<size_t>(spalte)];
}

const Wert& Zeile::operator[](const QString& name) const
{
    const int i = index(name);
    if (i < 0)
        throw Datenbankfehler(Datenbankfehler::Art::Sql,
                              QStringLiteral("Spalte '%1' gibt es im Ergebnis nicht").arg(name));
    return m_werte[static_cast<size_t>(i)];
}

Datenbankfehler::Datenbankfehler(Art art, const QString& text, const QString& sql, const QString& technisch)
    : std::runtime_error(((technisch.isEmpty() ? text : technisch)
                          + (sql.isEmpty() ? QString() : QStringLiteral(" [") + sql + QStringLiteral("]")))
                             .toStdString()),
      m_art(art), m_text(text), m_sql(sql), m_technisch(technisch)
{
}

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
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void ergebnisText(sqlite3_context* ctx, const QString& text)
{
    const QByteArray b = text.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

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
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    sqlite3_result_int(ctx, WieMuster(textArgument(argv[1]), textArgument(argv[0]), escape) ? 1 : 0);
}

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

// What went wrong, judged by the engine's extended result code; an I/O error is looked at more
// closely (the file moved, what the system said, the file and folder as they are now), since the
// engine reports a full disk or a write-protected file on some paths only as "disk I/O error".
Datenbankfehler::Art einordnen(int code, int systemfehler, bool bewegt, const QString& pfad)
{
    using A = Datenbankfehler::Art;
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
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN: break;
    default: return A::Sql;
    }
    if (code == SQLITE_IOERR_NOMEM)
        return A::Sql;
    if (bewegt)
        return A::Verschwunden;
    if (systemfehler == ENOSPC || systemfehler == EDQUOT)
        return A::Voll;
    if (!pfad.isEmpty()) {
        const QFileInfo info(pfad);
        if (!info.exists())
            return A::Verschwunden;
        if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
            return A::Schreibgeschuetzt;
    }
    if (systemfehler == EROFS || systemfehler == EPERM || systemfehler == EACCES)
        return A::Schreibgeschuetzt;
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

Datenbankfehler fehlerVon(sqlite3* db, const QString& sql, const char* meldung = nullptr)
{
    const int code = sqlite3_extended_errcode(db);
    const QString m = QString::fromUtf8(meldung ? meldung : sqlite3_errmsg(db));
    int bewegt = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &bewegt) != SQLITE_OK)
        bewegt = 0;
    const char* datei = sqlite3_db_filename(db, "main");
    const bool nurLesen = sqlite3_db_readonly(db, "main") == 1;
    const Datenbankfehler::Art art = einordnen(code, sqlite3_system_errno(db), bewegt != 0,
                                               nurLesen || !datei ? QString() : QString::fromUtf8(datei));
    return fehlerBauen(art, m, sql, technisch(m, code));
}

[[noreturn]] void sqlFehler(sqlite3* db, const QString& sql) { throw fehlerVon(db, sql); }

void registrieren(sqlite3* db)
{
    auto pruefen = [db](int rc) {
        if (rc != SQLITE_OK)
            sqlFehler(db, {});
    };
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    pruefen(sqlite3_create_collation(db, "DEUTSCH", SQLITE_UTF8, nullptr, kollationDeutsch));
    pruefen(sqlite3_create_function(db, "like", 2, flags, nullptr, funktionLike, nullptr, nullptr));
    pruefen(sqlite3_create_function(db, "like", 3, flags, nullptr, funktionLike, nullptr, nullptr));
    pruefen(sqlite3_create_function(db, "upper", 1, flags, nullptr, funktionUpper, nullptr, nullptr));
    pruefen(sqlite3_create_function(db, "lower", 1, flags, nullptr, funktionLower, nullptr, nullptr));
}

struct StmtLoescher {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtLoescher>;

// Prepares exactly one statement; text after it (a second statement) is refused, so nothing is
// silently left out.
Stmt vorbereiten(sqlite3* db, const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* roh = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &roh, &rest) != SQLITE_OK)
        sqlFehler(db, sql);
    Stmt s(roh);
    if (!s)
        throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("leere Anweisung"), sql);
    for (; rest && *rest; ++rest)
        if (!std::isspace(static_cast<unsigned char>(*rest)) && *rest != ';')
            throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("nur eine Anweisung je Aufruf"), sql);
    return s;
}

void binden(sqlite3* db, sqlite3_stmt* s, const Werte& werte, const QString& sql)
{
    const int erwartet = sqlite3_bind_parameter_count(s);
    if (erwartet != static_cast<int>(werte.size()))
        throw Datenbankfehler(Datenbankfehler::Art::Sql,
                              QStringLiteral("%1 Werte für %2 Platzhalter").arg(werte.size()).arg(erwartet), sql);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    for (int i = 0; i < erwartet; ++i) {
        const Wert& w = werte[static_cast<size_t>(i)];
        int rc = SQLITE_OK;
        if (w.istNull())
            rc = sqlite3_bind_null(s, i + 1);
        else if (w.istText()) {
            const QByteArray b = w.alsText().toUtf8();
            rc = sqlite3_bind_text(s, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        } else if (w.istGanzzahl())
            rc = sqlite3_bind_int64(s, i + 1, w.alsInt64());
        else
            rc = sqlite3_bind_double(s, i + 1, w.alsDouble());
        if (rc != SQLITE_OK)
            sqlFehler(db, sql);
    }
}

Wert spaltenwert(sqlite3_stmt* s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return Wert(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return Wert(sqlite3_column_double(s, i));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        return Wert(QString::fromUtf8(p, sqlite3_column_bytes(s, i)));
    }
    }
}

int schrittBisEnde(sqlite3* db, sqlite3_stmt* s, const QString& sql)
{
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // the error belongs to the statement; keep it before the reset clears it
        Datenbankfehler f = fehlerVon(db, sql);
        sqlite3_reset(s);
        throw f;
    }
    return sqlite3_changes(db);
}

} // namespace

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
    const QChar esc = escape.isNull() ? QChar() : escape.toCaseFolded();
    // Classic two-pointer match with one backtrack point for the last %.
    qsizetype ti = 0, mi = 0, sternM = -1, sternT = 0;
    while (ti < t.size()) {
        if (mi < m.size()) {
            QChar c = m.at(mi);
            if (!esc.isNull() && c == esc && mi + 1 < m.size()) {
                if (m.at(mi + 1) == t.at(ti)) {
                    mi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == QLatin1Char('%')) {
                sternM = mi++;
                sternT = ti;
                continue;
            } else if (c == QLatin1Char('_') || c == t.at(ti)) {
                ++mi;
                ++ti;
                continue;
            }
        }
        if (sternM < 0)
            return false;
        mi = sternM + 1;
        ti = ++sternT;
    }
    while (mi < m.size() && m.at(mi) == QLatin1Char('%'))
        ++mi;
    return mi == m.size();
}

// ---------------------------------------------------------------------------------------------
// Files

Dateiart DateiartErkennen(const QString& pfad)
{
    QFileInfo info(pfad);
    if (!info.exists())
        return Dateiart::Fehlt;
    QFile f(pfad);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return Dateiart::Unlesbar;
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
    const QByteArray kopf = f.read(20);
    return kopf.size() == 20 && kopf[18] == 2 && kopf[19] == 2;
}

// A file and what the engine keeps beside it while a change is under way.
const char* const Begleitdateien[] = {"", "-journal", "-wal"};

// Where a file stands: any write moves its size or its time of change. Empty when there is none.
QByteArray dateistand(const QString& pfad)
{
    struct stat s {};
    if (::stat(QFile::encodeName(pfad).constData(), &s) != 0)
        return {};
    return QByteArray::number(static_cast<qint64>(s.st_ino)) + ' ' + QByteArray::number(static_cast<qint64>(s.st_size))
           + ' ' + QByteArray::number(static_cast<qint64>(s.st_mtim.tv_sec)) + '.'
           + QByteArray::number(static_cast<qint64>(s.st_mtim.tv_nsec));
}

QList<QByteArray> staende(const QString& pfad)
{
    QList<QByteArray> r;
    for (const char* endung : Begleitdateien)
        r << dateistand(pfad + QLatin1String(endung));
    return r;
}

QString kanonisch(const QString& pfad)
{
    const QFileInfo info(pfad);
    const QString k = info.canonicalFilePath();
    return k.isEmpty() ? info.absoluteFilePath() : k;
}

} // namespace

std::shared_ptr<Verbindung> Verbindung::oeffnen(const QString& pfad) { return verbinden(pfad, Modus::Schreiben); }
std::shared_ptr<Verbindung> Verbindung::lesendOeffnen(const QString& pfad) { return verbinden(pfad, Modus::Lesen); }
std::shared_ptr<Verbindung> Verbindung::anlegen(const QString& pfad) { return verbinden(pfad, Modus::Neu); }

std::shared_ptr<Verbindung> Verbindung::verbinden(const QString& pfad, Modus modus)
{
    using A = Datenbankfehler::Art;
    const QFileInfo info(pfad);
    const bool neu = modus == Modus::Neu;
    if (neu) {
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
        const int flags =
            modus == Modus::Lesen ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE | (neu ? SQLite::OPEN_CREATE : 0);
        v->m_db = std::make_unique<SQLite::Database>(QFile::encodeName(pfad).constData(), flags, Wartezeit);
    } catch (const SQLite::Exception& e) {
        const int code = e.getExtendedErrorCode();
        A art = einordnen(code, 0, false, {});
        if (art != A::Belegt && art != A::Voll)
            art = A::KeinZugriff;
        // A file that cannot be made or opened: most often its folder refuses.
        const QString text = art == A::KeinZugriff && !QFileInfo(info.absolutePath()).isWritable()
                                 ? Datenbankfehler::grund(A::Schreibgeschuetzt)
                                 : Datenbankfehler::grund(art);
        throw Datenbankfehler(art, text, {}, technisch(QString::fromUtf8(e.what()), code));
    }
    v->m_kanonisch = kanonisch(pfad); // now that it exists, a new file too
    v->m_kennung = DateikennungLesen(pfad);
    sqlite3* db = v->m_db->getHandle();
    if (modus == Modus::Schreiben && sqlite3_db_readonly(db, "main") == 1)
        throw Datenbankfehler(A::KeinZugriff, Datenbankfehler::grund(A::Schreibgeschuetzt));
    registrieren(db);
    if (!neu) {
        // A damaged file with a proper header fails here, before anyone relies on it.
        try {
            v->wert(QStringLiteral("select count(*) from sqlite_master"));
        } catch (const Datenbankfehler& e) {
            // A journal left by a program that stopped in the middle of a change: only a writer may
            // play it back, and the source is not ours to write.
            if (e.art() == A::Abgebrochen && modus == Modus::Lesen) {
                v.reset();
                return ueberKopieLesen(pfad, A::Abgebrochen);
            }
            // What the engine can tell (a lock, damage, a journal it cannot roll back) stands;
            // anything else means the file is not one of ours.
            const A art = e.art() == A::Belegt || e.art() == A::Beschaedigt || e.art() == A::Schreibgeschuetzt
                                  || e.art() == A::Datentraeger || e.art() == A::Abgebrochen
                              ? e.art()
                              : A::KeineDatenbank;
            throw Datenbankfehler(art, Datenbankfehler::grund(art), {}, e.technischerText());
        }
    }
    return v;
}

// File and journal (or log) are copied into a folder of our own, where the engine mends the copy
// as it would mend the file: the last committed state is read, and the source stays byte for byte.
// `ohneKopie` is what the operator reads when no copy can be made or mended.
std::shared_ptr<Verbindung> Verbindung::ueberKopieLesen(const QString& pfad, Datenbankfehler::Art ohneKopie)
{
    using A = Datenbankfehler::Art;
    const auto fehler = [ohneKopie](const QString& technik) {
        return Datenbankfehler(ohneKopie, Datenbankfehler::grund(ohneKopie), {}, technik);
    };
    // A program that writes meanwhile would leave a copy of two moments: copy again.
    for (int versuch = 0; versuch < 3; ++versuch) {
        auto ordner = std::make_unique<QTemporaryDir>();
        if (!ordner->isValid())
            throw fehler(QStringLiteral("kein Ordner für die Kopie: ") + ordner->errorString());
        const QString kopie = ordner->filePath(QStringLiteral("kopie.mdb"));
        const QList<QByteArray> vorher = staende(pfad);
        QString kopierfehler;
        for (qsizetype i = 0; i < vorher.size() && kopierfehler.isEmpty(); ++i) {
            if (vorher[i].isEmpty())
                continue;
            const QString ziel = kopie + QLatin1String(Begleitdateien[i]);
            QFile quelle(pfad + QLatin1String(Begleitdateien[i]));
            if (!quelle.copy(ziel))
                kopierfehler = quelle.errorString();
            else
                QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
        }
        if (staende(pfad) != vorher)
            continue;
        if (!kopierfehler.isEmpty())
            throw fehler(QStringLiteral("Kopie: ") + kopierfehler);
        std::shared_ptr<Verbindung> v;
        try {
            v = verbinden(kopie, Modus::Schreiben);
            // Written copies would be lost without a word: refuse writing as on the source.
            v->ausfuehren(QStringLiteral("pragma query_only = 1"));
            v->m_nurLesen = true;
        } catch (const Datenbankfehler& e) {
            if (e.art() == A::Beschaedigt || e.art() == A::KeineDatenbank)
                throw;
            throw fehler(e.technischerText());
        }
        v->m_pfad = pfad;
        v->m_kanonisch = kanonisch(pfad);
        v->m_kennung = DateikennungLesen(pfad);
        v->m_kopie = std::move(ordner);
        return v;
    }
    throw Datenbankfehler(A::Belegt, Datenbankfehler::grund(A::Belegt));
}

Verbindung::~Verbindung() = default;

struct Anweisungsspeicher {
    std::unordered_map<QString, Stmt> anweisungen;
};

void Verbindung::schliessen()
{
    m_anweisungen.reset();
    m_db.reset();
    m_kopie.reset();
}

namespace {
sqlite3* handle(const std::unique_ptr<SQLite::Database>& db)
{
    if (!db)
        throw Datenbankfehler(Datenbankfehler::Art::Sql, QStringLiteral("Die Verbindung ist geschlossen"));
    return db->getHandle();
}

// A statement for one use: kept in the connection's store when its text comes again (queries, and
// changes that take values), else prepared for this use alone (savepoints carry a new name each
// time). Reset when the use ends, so that no read stays open and no lock is held.
class Anweisung {
public:
    Anweisung(std::unique_ptr<Anweisungsspeicher>& speicher, sqlite3* db, const QString& sql, bool behalten)
    {
        if (!behalten) {
            m_eigene = vorbereiten(db, sql);
            m_s = m_eigene.get();
            return;
        }
        if (!speicher)
            speicher = std::make_unique<Anweisungsspeicher>();
        auto& alle = speicher->anweisungen;
        auto it = alle.find(sql);
        if (it == alle.end()) {
            Stmt neu = vorbereiten(db, sql);
            // Texts built with changing parts would fill it without end.
            if (alle.size() >= static_cast<size_t>(Verbindung::AnweisungenBehalten))
                alle.clear();
            it = alle.emplace(sql, std::move(neu)).first;
        }
        m_s = it->second.get();
    }
    ~Anweisung()
    {
        if (!m_eigene)
            sqlite3_reset(m_s);
    }
    Anweisung(const Anweisung&) = delete;
    Anweisung& operator=(const Anweisung&) = delete;
    sqlite3_stmt* get() const { return m_s; }

private:
    Stmt m_eigene;
    sqlite3_stmt* m_s = nullptr;
};
} // namespace

Ergebnis Verbindung::lesen(const QString& sql, const Werte& werte)
{
    sqlite3* db = handle(m_db);
    // Queries are always kept: lists run the same few texts thousands of times.
    const Anweisung s(m_anweisungen, db, sql, true);
    binden(db, s.get(), werte, sql);
    Ergebnis e;
    int n = 0;
    std::shared_ptr<QStringList> namen;
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        // Columns once stepped: a kept statement whose table changed is prepared anew by the step.
        if (!namen) {
            n = sqlite3_column_count(s.get());
            namen = std::make_shared<QStringList>();
            for (int i = 0; i < n; ++i)
                namen->append(QString::fromUtf8(sqlite3_column_name(s.get(), i)));
        }
        Zeile z;
        z.m_namen = namen;
        z.m_werte.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            z.m_werte.push_back(spaltenwert(s.get(), i));
        e.m_zeilen.push_back(std::move(z));
    }
    if (rc != SQLITE_DONE)
        sqlFehler(db, sql);
    return e;
}

Wert Verbindung::wert(const QString& sql, const Werte& werte)
{
    const Ergebnis e = lesen(sql, werte);
    return e.leer() || e.erste().spalten() == 0 ? Wert() : e.erste()[0];
}

int Verbindung::ausfuehren(const QString& sql, const Werte& werte)
{
    sqlite3* db = handle(m_db);
    const Anweisung s(m_anweisungen, db, sql, !werte.empty());
    binden(db, s.get(), werte, sql);
    return schrittBisEnde(db, s.get(), sql);
}

void Verbindung::skriptAusfuehren(const QString& sql)
{
    sqlite3* db = handle(m_db);
    char* meldung = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &meldung) != SQLITE_OK) {
        Datenbankfehler f = fehlerVon(db, sql, meldung);
        sqlite3_free(meldung);
        throw f;
    }
}

int64_t Verbindung::letzteId() const { return sqlite3_last_insert_rowid(handle(m_db)); }

QStringList Verbindung::tabellen()
{
    QStringList namen;
    for (const Zeile& z : lesen(QStringLiteral("select name from sqlite_master where type = 'table' "
                                               "and substr(name, 1, 7) <> 'sqlite_' order by name")))
        namen << z[0].alsText();
    return namen;
}

bool Verbindung::tabelleVorhanden(const QString& name) { return tabellen().contains(name, Qt::CaseSensitive); }

bool Verbindung::spalteVorhanden(const QString& tabelle, const QString& spalte)
{
    // Column names are case-blind in SQL, so the test is too.
    return wert(QStringLiteral("select count(*) from pragma_table_info(?) where lower(name) = lower(?)"),
                {tabelle, spalte})
               .alsInt()
           > 0;
}

bool Verbindung::inTransaktion() const { return sqlite3_get_autocommit(handle(m_db)) == 0; }

Verbindung::Dateistand Verbindung::dateistand()
{
    return {wert(QStringLiteral("pragma data_version")).alsInt64(), sqlite3_total_changes64(handle(m_db))};
}

bool Verbindung::inhaltUebernehmen(Verbindung& quelle, const std::function<void()>& teilGeschrieben)
{
    sqlite3* ziel = handle(m_db);
    // Moves with every change of the file this connection notices when it takes the file.
    const auto dateiversion = [ziel] {
        unsigned int version = 0;
        if (sqlite3_file_control(ziel, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
            sqlFehler(ziel, {});
        return version;
    };
    const unsigned int gelesen = dateiversion();
    // An empty source would empty the file, and its first step would commit at once, unchecked.
    if (quelle.wert(QStringLiteral("pragma page_count")).alsInt64() < 1)
        throw Datenbankfehler(Datenbankfehler::Art::KeineDatenbank,
                              Datenbankfehler::grund(Datenbankfehler::Art::KeineDatenbank));
    sqlite3_backup* b = sqlite3_backup_init(ziel, "main", handle(quelle.m_db), "main");
    if (!b)
        sqlFehler(ziel, {});
    // The first step takes the file for writing and writes nothing yet.
    int rc = sqlite3_backup_step(b, 0);
    if (rc == SQLITE_OK && dateiversion() != gelesen) {
        sqlite3_backup_finish(b);
        return false;
    }
    constexpr int SeitenJeTeil = 64;
    while (rc == SQLITE_OK) {
        rc = sqlite3_backup_step(b, SeitenJeTeil);
        if (rc == SQLITE_OK && teilGeschrieben)
            teilGeschrieben();
    }
    // Anything but the end rolls the file's transaction back.
    const int ende = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || ende != SQLITE_OK)
        sqlFehler(ziel, {});
    return true;
}

void Verbindung::wartezeitSetzen(int ms)
{
    sqlite3_busy_timeout(handle(m_db), ms);
    m_wartezeit = ms;
}

KurzeWartezeit::KurzeWartezeit(std::shared_ptr<Verbindung> db, bool an, int ms) : m_db(an ? std::move(db) : nullptr)
{
    if (!m_db || !m_db->offen())
        return;
    m_vorher = m_db->wartezeit();
    m_db->wartezeitSetzen(std::min(ms, m_vorher));
}

KurzeWartezeit::~KurzeWartezeit()
{
    if (m_db && m_db->offen())
        m_db->wartezeitSetzen(m_vorher);
}

// ---------------------------------------------------------------------------------------------
// Prepared statements and transactions

Befehl::Befehl(Verbindung& verbindung, const QString& sql) : m_verbindung(verbindung), m_sql(sql)
{
    m_stmt = vorbereiten(handle(verbindung.m_db), sql).release();
}

Befehl::~Befehl() { sqlite3_finalize(m_stmt); }

int Befehl::ausfuehren(const Werte& werte)
{
    sqlite3* db = handle(m_verbindung.m_db);
    binden(db, m_stmt, werte, m_sql);
    const int n = schrittBisEnde(db, m_stmt, m_sql);
    sqlite3_reset(m_stmt);
    return n;
}

Transaktion::Transaktion(Verbindung& verbindung, Absicht absicht) : m_verbindung(verbindung)
{
    static std::atomic<unsigned> zaehler{0};
    m_name = QStringLiteral("sp%1").arg(++zaehler);
    m_aeusserste = !verbindung.inTransaktion();
    // Begun deferred, a step that reads and then writes gets no wait from the busy handler while
    // another station writes (the engine would rather fail than risk a deadlock): it fails at once.
    if (m_aeusserste && absicht == Absicht::Schreiben && !verbindung.m_nurLesen) {
        m_verbindung.ausfuehren(QStringLiteral("begin immediate"));
        m_begonnen = true;
        return;
    }
    m_verbindung.ausfuehren(QStringLiteral("savepoint ") + m_name);
}

Transaktion::~Transaktion()
{
    if (!m_offen || !m_verbindung.offen())
        return;
    try {
        zuruecknehmen();
    } catch (...) {
        // The engine may already have rolled back by itself (disk full, I/O error).
    }
}

void Transaktion::bestaetigen()
{
    if (!m_offen)
        return;
    m_verbindung.ausfuehren(m_begonnen ? QStringLiteral("commit") : QStringLiteral("release ") + m_name);
    m_offen = false;
}

void Transaktion::zuruecknehmen()
{
    if (!m_offen)
        return;
    m_offen = false;
    // A whole rollback leaves the file byte for byte as it was; rolling back to the savepoint and
    // releasing it would commit an empty change (the change counter moves).
    if (m_aeusserste) {
        m_verbindung.ausfuehren(QStringLiteral("rollback"));
        return;
    }
    m_verbindung.ausfuehren(QStringLiteral("rollback to ") + m_name);
    m_verbindung.ausfuehren(QStringLiteral("release ") + m_name);
}
