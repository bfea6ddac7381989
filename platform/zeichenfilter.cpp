#include "platform/zeichenfilter.h"

QString ZeichenFiltern(const QString& getippt, Zeichenfilter filter)
{
    if (getippt.isEmpty())
        return getippt;
    QString r;
    for (QChar c : getippt) {
        if (c.unicode() < 32) { // Backspace, Enter and the other control keys pass
            r += c;
            continue;
        }
        const bool ziffer = c >= u'0' && c <= u'9';
        // A keypad on a non-German layout types a point: in numbers it is the decimal comma.
        const bool komma = c == u',' || c == u'.';
        switch (filter) {
        case Zeichenfilter::Alle: r += c; break;
        case Zeichenfilter::Grossbuchstaben: r += c.toUpper(); break;
        case Zeichenfilter::Ziffern:
            if (ziffer)
                r += c;
            break;
        case Zeichenfilter::Punkte:
            if (ziffer || komma)
                r += komma ? QChar(u',') : c;
            break;
        case Zeichenfilter::Zeit:
            if (ziffer || komma || c == u':')
                r += komma ? QChar(u',') : c;
            break;
        }
    }
    return r;
}
