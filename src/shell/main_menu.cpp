#include "shell/main_menu.h"

#include "shell/menu_tree.h"
#include "shell/open_path.h"
#include "ui/button_bar.h"
#include "ui/draw_helpers.h"
#include "ui/menu.h"
#include "ui/platform/announcements.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/services.h"
#include "ui/screen.h"

namespace shell {

namespace {

constexpr std::string_view kMainCaptions[] = {
    "1. HEAT  CAPACITY,  FLOW,  EXPANSION",
    "2. GASES",
    "3. THERMODYNAMIC  VARIABLES  AND  PROCESSES",
    "4. LAWS OF THERMODYNAMICS  AND  ENGINES",
    "5. STATISTICAL  MECHANICS",
    "6. Quit",
};
// The lines on the way to the three activities.
constexpr int kMarkedMainLines[] = {1, 2, 5};

void DrawMainMenu() {
  ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
  ui::DrawMenu(ui::MenuItem);
}

}  // namespace

void SetMainMenu() {
  ui::MenuItem.Clear();
  int line = 0;
  for (std::string_view caption : kMainCaptions) ui::MenuItem.Set(++line, caption);
  ui::MenuCount = line;
  ui::MenuTitle = "THERMODYNAMICS";
  ui::MenuChoice = 1;
  ui::MenuStyle.Font = 1;
  ui::MenuStyle.Size = 1;
  ui::ClearScreen();
}

[[noreturn]] void RunTutorial() {
  ui::BackgroundColor = 0;
  ui::ForegroundColor = 15;
  ui::InitScreen();
  ui::SetMenuColors();
  ui::SetButtonColors();

  SetMainMenu();
  ui::ClearScreen();
  // On the way to a linked screen (--open) the menu is passed through unseen.
  if (!Opening()) DrawMainMenu();
  int choice = 0;
  while (choice != ui::MenuCount) {
    const bool opened = (choice = TakeOpenLine()) != 0;
    if (!opened) {
      for (int marked : kMarkedMainLines) DrawLineMark(marked);
      // Nothing moves on the menu between keys and clicks.
      platform::IdleUntilInput();
      choice = ui::PollMenu();
    }
    if (choice >= 1 && choice < ui::MenuCount) {
      if (!opened) ui::CloseMenu();
      {
        const ChosenLine chosen(choice);
        RunMenuLevel(TopicMenu(choice));
      }
      SetMainMenu();
      ui::MenuChoice = choice;
      DrawMainMenu();
      choice = 0;
    }
  }
  ui::CloseMenu();
  // The last words, delivered while the device still runs.
  platform::announcements::Say("The tutorial has ended.");
  platform::announcements::AnnounceNow();
  ui::CloseScreen();
  platform::Halt(0);
}

int RunProgram(platform::Device& device) {
  platform::InstallDevice(&device);
#if defined(__cpp_exceptions)
  try {
    RunTutorial();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
#else
  // Built without exceptions, the program ends in the device's halt handler.
  RunTutorial();
#endif
}

}  // namespace shell
