#pragma once

#include "CMain.h"

// The parts of the start-up that live in the libraries above the shell: the engines of
// both sides, the frame-rate meter, the start-up spinner and the pictures that every
// avatar, card and shuffling view shares. Making them also installs the web-API model's
// avatar encoder. The executable and the tests that boot the whole application both take
// their services from here.
class CApplicationServices
{
public:
    CApplicationServices() = delete;

    static CMain::Services create();
};
