#include "platform/datenbank.h"

#include "platform/datenbankintern.h"

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <cctype>
#include <cmath>

using namespace Datenbankintern;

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

// ---------------------------------------------------------------------------------------------
// Statements

namespace {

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

Verbindung::Dateistand Verbindung::dateistand()
{
    return {wert(QStringLiteral("pragma data_version")).alsInt64(), sqlite3_total_changes64(handle(m_db))};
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
