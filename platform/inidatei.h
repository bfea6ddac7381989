#pragma once
// A Windows profile file: "[SECTION]" lines and "key=value" lines in Windows-1252, section and key
// names matched without regard to case. Reads like the private-profile functions; every write
// rewrites the whole file atomically, so a failed write leaves the old file as it was.
#include <QString>

class IniDatei {
public:
    explicit IniDatei(QString pfad);

    const QString& pfad() const { return m_pfad; }

    // The value (blanks around it and one pair of enclosing quotes removed), cut to maxLaenge
    // characters; `vorgabe`, uncut, when the file, the section or the key is missing.
    QString lesen(const QString& sektion, const QString& schluessel, const QString& vorgabe, int maxLaenge) const;

    // Writes one key (creating key, section and file as needed). False when the file could not be written.
    bool schreiben(const QString& sektion, const QString& schluessel, const QString& wert);

private:
    QString m_pfad;
};
