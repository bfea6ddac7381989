#pragma once
// The federation emblem at the top left of every list page (279 x 186 pixels), part of the program itself.
#include <QImage>

const QImage& Verbandslogo();
