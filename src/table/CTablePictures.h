#pragma once

#include "CMain.h"

// The pictures the table's views share: the avatar marks, the card faces and backs and
// the shuffling frames. The main object hands them over at start-up, once the package
// has loaded, through the services this binds.
class CTablePictures
{
public:
    static void bindTo(CMain::Services &services);
};
