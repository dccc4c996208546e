#pragma once

// The stacking order of the display, bottom to top. Every item that is placed above its
// siblings by a z-value takes it from here, so that two layers never compete by accident.
// Within a screen or a dialog, children stack by the order they were added unless a
// value below says otherwise.
namespace ZOrder {

// Children of a screen or of a dialog.
constexpr double BACKGROUND = -1000; // the background slot: the bottom-most child
constexpr double CONTENT = 0; // everything a screen or dialog adds in order

// Children of the display container (CMain), which holds screens and what stands over them.
constexpr double SCREEN = 0; // the eighteen screens, one shown at a time
constexpr double CHAT = 100; // the chat box and its unread badge over the screen
constexpr double DIALOG = 200; // modal dialogs with their backdrop
constexpr double TOP_MENU = 300; // the top menu stays reachable over the dialogs
constexpr double MESSAGE_BOX = 400; // the message box blocks everything under it
constexpr double PRELOADER = 500; // the busy spinner and its backdrop
constexpr double KEYBOARD_BOX = 600; // the mirror box of a field while the soft keyboard is up
constexpr double NOTICE = 700; // short notices (sound switched off, new chat message)

// Inside the toolkit's widgets.
constexpr double WIDGET_CAPTION = 1; // a button's caption over its face
constexpr double COMBO_DROPDOWN = 10; // a combo box's open list over its own face

} // namespace ZOrder
