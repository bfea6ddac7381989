#include "platform/datenbank.h"

#include "platform/datenbankintern.h"

#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>

#include <sys/stat.h>

using namespace Datenbankintern;

namespace {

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

} // namespace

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
        v->m_kennung = DateikennungLesen(pfad);
        v->m_kopie = std::move(ordner);
        return v;
    }
    throw Datenbankfehler(A::Belegt, Datenbankfehler::grund(A::Belegt));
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
