#pragma once
// The text a result list shows for a stored result code and time.
#include <QString>

// "12,30" for a device time (code 0), "NaS", "NiZ", "Dis" for the out codes 1-3 and "1:05,40*"
// for a time typed by hand (7). Empty for the score codes 4-6, which each list writes its own
// way, and for any code outside the list.
QString Ergebnistext(int ergcode, double zeit);
