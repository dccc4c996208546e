#pragma once

#include <QImage>

// An 8-bit palette copy of the picture (with alpha); the picture itself when quantising fails.
QImage quantize(const QImage &source);
