#pragma once

class CMain;

// The main object of a test program, started once the way the application starts it:
// resources.bin from the build is loaded, the package's fonts are registered and the
// shared pictures of the card, avatar and shuffling views are bound, so views, dialogs and
// screens find their pictures through CMain::resourceClass. It runs on one thread, its
// storage in a temporary folder, and asks the process to exit never.
namespace MainStage {
// False when resources.bin has not been built or the main object did not come up.
bool ready();
CMain *main();
} // namespace MainStage
