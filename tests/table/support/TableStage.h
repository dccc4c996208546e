#pragma once

#include <QGraphicsScene>

class CMain;

// The main object of the table's tests, started once per test program the way the
// application starts it: resources.bin from the build is loaded and the shared pictures
// of the card, avatar and shuffling views are bound, so views and dialogs find their
// pictures through CMain::resourceClass. Sound follows the test's own switch.
class TableStage
{
public:
    // False when resources.bin has not been built (the test then skips).
    static bool ready();
    static CMain *main();

private:
    static bool start();
};
