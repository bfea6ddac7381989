#pragma once
// While alive, per-user settings go to a folder of their own: test programs that ctest runs side
// by side then never see each other's "last folder".
#include <QByteArray>
#include <QTemporaryDir>

class EigenerBenutzerordner {
public:
    EigenerBenutzerordner() : m_vorher(qgetenv("HOME")) { qputenv("HOME", m_ordner.path().toLocal8Bit()); }
    ~EigenerBenutzerordner() { qputenv("HOME", m_vorher); }
    EigenerBenutzerordner(const EigenerBenutzerordner&) = delete;
    EigenerBenutzerordner& operator=(const EigenerBenutzerordner&) = delete;

private:
    QByteArray m_vorher;
    QTemporaryDir m_ordner;
};
