#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zop::screens {

class Screen;

// A button of the main menu and what it asks before its screen opens.
struct MenuButton {
    const char* control;
    const char* caption; // UTF-8
    bool guarded;        // connect the system database and ask for access right 6
};

// Every screen of the program, once: its class, the menu button that opens
// it (none for a sub-screen), and how to create it. The menu, the openers
// and the check of every screen's bindings read this one list.
struct ScreenEntry {
    const char* name;
    std::optional<MenuButton> menu;
    std::function<std::unique_ptr<Screen>(QWidget* parent)> create;
};

const std::vector<ScreenEntry>& allScreens();
// Throws zop::Error for a name that is not registered.
const ScreenEntry& screenEntry(const char* name);
// Creates the screen over the parent and shows it modally through the UI
// services; false when the screen closed without being accepted.
bool openScreen(const char* name, QWidget* parent);

} // namespace zop::screens
