#pragma once

#include "CResourceNames.h"

#include <QByteArray>

// Short sounds as 16-bit mono PCM WAV (what QSoundEffect plays), songs as Ogg Vorbis.
QByteArray synthesizeSound(const CResourceNames::Entry &e);
QByteArray synthesizeSong(int number);
