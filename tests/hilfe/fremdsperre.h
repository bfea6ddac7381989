#pragma once
// The other station holding the competition file's write lock: a write transaction on a connection
// of its own, from construction until `loslassen()`.
#include "platform/datenbank.h"

#include <QString>
#include <memory>
#include <optional>

class Fremdsperre {
public:
    explicit Fremdsperre(const QString& pfad) : m_v(Verbindung::oeffnen(pfad)) { m_t.emplace(*m_v); }

    void loslassen() { m_t.reset(); }
    // For a test's message answer: from the second box on the lock is let go, so that a screen that
    // kept storing, and waiting for the file at every box, lets the test end and count the boxes.
    void boxGezeigt()
    {
        if (++m_boxen > 1)
            loslassen();
    }

private:
    std::shared_ptr<Verbindung> m_v;
    std::optional<Transaktion> m_t;
    int m_boxen = 0;
};
