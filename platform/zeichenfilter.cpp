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
        switch (filter) {
        case Zeichenfilter::Alle: r += c; break;
        case Zeichenfilter::Grossbuchstaben: r += c.toUpper(); break;
        case Zeichenfilter::Ziffern:
            if (ziffer)
                r += c;
            break;
        case Zeichenfilter::Punkte:
            if (ziffer || c == u',')
                r += c;
            break;
        case Zeichenfilter::Zeit:
            if (ziffer || c == u',' || c == u':')
                r += c;
            break;
        }
    }
    return r;
}
