/*
 * Names the screen the program is showing and writes a key script that visits the known screens in
 * turn. Both rest on one table, built from the menu tree on first use and constant afterwards, in
 * which a screen's id is its index. CurrentScreen combines the ui globals, which tell the menu
 * level and the chosen line, with pixels of the frame, which tell what is drawn. BuildTour walks
 * the same tree and mixes input lines with the ids expected between them.
 */
#include "fuzz/census.h"

#include <map>
#include <utility>

#include "expansion/fluid_problem.h"
#include "maxwell/experiment.h"
#include "shell/menu_tree.h"
#include "ui/answer_panel.h"
#include "ui/button_bar.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/screen.h"
#include "ui/types.h"
#include "vanderwaals/plots_pages.h"

// Contents: the screen table (built from the menu tree); probes; naming the current screen; the
// tour.

namespace fuzz {

namespace {

// --- The screen table ---

enum class Activity { kNone, kFluid, kVanDerWaals, kMaxwell };

// The activity pages, in the order the tour meets them.
enum ActivityPage {
  // The values index both kActivityPageNames and Table::activity_pages, so a new page needs its
  // name at the same position, and kActivityPageCount has to stay last.
  kFluidProblem,
  kFluidAsking,
  kFluidMarked,
  kFluidClosing,
  kVdwEquation,
  kVdwWideFigure,
  kVdwCriticalFigure,
  kVdwExplorer,
  kMaxwellIntro,
  kMaxwellRun,
  kMaxwellPaused,
  kActivityPageCount
};

constexpr const char* kActivityPageNames[kActivityPageCount] = {
    "fluid expansion: problem page",
    "fluid expansion: answer panel",
    "fluid expansion: answer marked",
    "fluid expansion: closing page",
    "van der Waals: equation page",
    "van der Waals: wide isotherm figure",
    "van der Waals: near-critical figure",
    "van der Waals: isotherm explorer",
    "Maxwell: mass picker",
    "Maxwell: gas running",
    "Maxwell: gas paused",
};

constexpr const char* kMainTitle = "THERMODYNAMICS";

// Points into the menu tree instead of copying it, so the tree has to stay in place as long as the
// table.
struct LevelEntry {
  const shell::MenuLevel* level = nullptr;  // nullptr for the main menu
  int id = 0;
  std::vector<int> line_ids;  // per line (from 1; [0] unused): the notice's id, or 0
};

struct Table {
  std::vector<Screen> screens;
  // (title, caption of line 1) -> level entry; the main menu is keyed by its title alone.
  std::map<std::pair<std::string, std::string>, LevelEntry> levels;
  int main_menu = 0;
  int help_box = 0;
  int activity_pages[kActivityPageCount] = {};
};

// The id is the position in the list, so entries may only be appended: moving one would make
// stored ids name another screen.
int Add(Table& table, std::string name, ScreenKind kind) {
  table.screens.push_back(Screen{std::move(name), kind});
  return static_cast<int>(table.screens.size()) - 1;
}

std::string PathName(const std::string& path, std::string_view title) {
  return path + " " + std::string(title);
}

void AddLevel(Table& table, const shell::MenuLevel& level, const std::string& path) {
  LevelEntry entry;
  entry.level = &level;
  entry.id = Add(table, "menu " + PathName(path, level.title), ScreenKind::kMenu);
  entry.line_ids.assign(level.lines.size() + 1, 0);
  for (std::size_t j = 0; j < level.lines.size(); ++j) {
    const shell::MenuLine& line = level.lines[j];
    const std::string line_path = path + "-" + std::to_string(j + 1);
    if (line.submenu != nullptr) {
      AddLevel(table, *line.submenu, line_path);
    } else if (!line.notice_title.empty()) {
      entry.line_ids[j + 1] =
          Add(table, "notice " + PathName(line_path, line.notice_title), ScreenKind::kNotice);
    }
  }
  // Cut to the ui's text lengths, since CurrentLevel looks the entry up with the strings held in
  // ui::MenuTitle and ui::MenuItem.
  const std::string first = ui::CutText(level.lines.front().caption, ui::kListLineLength);
  table.levels[{ui::CutText(level.title, ui::kLongTextLength), first}] = std::move(entry);
}

Table BuildTable() {
  Table table;
  // Has to come first: it takes id 0, which line_ids uses for a line without a notice.
  Add(table, "other", ScreenKind::kOther);
  table.main_menu = Add(table, std::string("menu ") + kMainTitle, ScreenKind::kMainMenu);
  table.help_box = Add(table, "help box", ScreenKind::kHelpBox);
  for (int topic = 1; topic <= 5; ++topic) {
    AddLevel(table, shell::TopicMenu(topic), std::to_string(topic));
  }
  for (int page = 0; page < kActivityPageCount; ++page) {
    table.activity_pages[page] = Add(table, kActivityPageNames[page], ScreenKind::kActivity);
  }
  return table;
}

const Table& TheTable() {
  static const Table table = BuildTable();
  return table;
}

// --- Probes: pixels of the frame, read only ---

int Pixel(int x, int y) {
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return -1;
  return platform::CurrentFrame()
      .pixels[static_cast<std::size_t>(y) * platform::kScreenWidth + static_cast<std::size_t>(x)];
}

// Judges by a single pixel of the top edge, 20 in from the left. Refusing boxes narrower than 40
// also rules out a rectangle that is still all zero.
bool FrameAt(const ui::BoxRect& r, std::initializer_list<int> colors) {
  if (r.Right - r.Left < 40) return false;
  const int p = Pixel(r.Left + 20, r.Top);
  for (int c : colors) {
    if (p == c) return true;
  }
  return false;
}

// The menu's boxes are drawn: the first and the last box show a frame.
bool MenuShown() {
  if (ui::MenuCount < 2 || ui::MenuCount > ui::kMaxMenuLines) return false;
  // Three colours count, because the first or the last box may have the focus or be the chosen
  // one.
  const std::initializer_list<int> frames = {ui::MenuStyle.Frame, ui::MenuStyle.FocusFrame,
                                             ui::MenuStyle.ChosenFrame};
  return FrameAt(ui::MenuRect[1], frames) && FrameAt(ui::MenuRect[ui::MenuCount], frames);
}

// The notice page's OK box, a thick octagon in colour 1 centred at the foot of the screen.
bool NoticeShown() {
  // The middles of the four sides around the centre (320, 444): 15 up and down, 64 left and right.
  return Pixel(320, 429) == 1 && Pixel(320, 459) == 1 && Pixel(256, 444) == 1 &&
         Pixel(384, 444) == 1;
}

// The help box: a light blue box over the middle of the screen.
bool HelpBoxShown() {
  const int cx = platform::kScreenWidth / 2 - 1;
  const int cy = platform::kScreenHeight / 2 - 1;
  for (int dx : {-135, 135}) {
    for (int dy : {-100, 100}) {
      if (Pixel(cx + dx, cy + dy) != 9) return false;
    }
  }
  return true;
}

// Which buttons the bar has, as a bit set (bit n for button n), and whether they are drawn.
int BarButtons() {
  // Buttons 5 and 6 give 32 + 64 = 96, which is kEscapeAhead; bit 0 stays unused.
  int bits = 0;
  for (int n = 1; n <= ui::kButtonCount; ++n) {
    if (ui::ButtonActive[n] != 0) bits |= 1 << n;
  }
  return bits;
}

bool BarShown() {
  // Without this a bar with no active button would count as shown, since the loop would skip them
  // all.
  if (BarButtons() == 0) return false;
  for (int n = 1; n <= ui::kButtonCount; ++n) {
    if (ui::ButtonActive[n] == 0) continue;
    if (!FrameAt(ui::ButtonRect[n],
                 {ui::ButtonFrameColor, ui::FocusFrameColor, ui::PressedFrameColor})) {
      return false;
    }
  }
  return true;
}

constexpr int kEscapeAhead = (1 << 5) | (1 << 6);
constexpr int kBackEscapeAhead = (1 << 4) | (1 << 5) | (1 << 6);
constexpr int kBackEscape = (1 << 4) | (1 << 5);

// --- Naming the current screen ---

const LevelEntry* CurrentLevel() {
  const auto& levels = TheTable().levels;
  auto it = levels.find({ui::MenuTitle, ui::MenuItem[1]});
  return it == levels.end() ? nullptr : &it->second;
}

// Compares function addresses; a line that starts none of these three counts as kNone, and its
// page stays unnamed.
Activity ActivityOf(const shell::MenuLine& line) {
  if (line.activity == &expansion::RunFluidProblem) return Activity::kFluid;
  if (line.activity == &vanderwaals::RunPlotsIntroduction) return Activity::kVanDerWaals;
  if (line.activity == &maxwell::RunMaxwellExperiment) return Activity::kMaxwell;
  return Activity::kNone;
}

// The waiting answer panel is the one page recognised without a drawn bar. Where pages share the
// same buttons or label, a pixel or maxwell::Paused tells them apart. -1 means that nothing fits,
// as can happen while a page is still being drawn.
int ActivityPageShown(Activity activity) {
  const bool bar = BarShown();
  const int buttons = BarButtons();
  switch (activity) {
    case Activity::kFluid:
      if (bar && buttons == kEscapeAhead) return kFluidProblem;
      if (bar && buttons == kBackEscapeAhead) return kFluidMarked;
      if (bar && buttons == kBackEscape) return kFluidClosing;
      if (!bar && FrameAt(ui::AnswerBox[1], {ui::PanelStyle.Frame})) return kFluidAsking;
      return -1;
    case Activity::kVanDerWaals:
      if (!bar) return -1;
      if (ui::ButtonLabel[1] == "H Hotter") return kVdwExplorer;
      if (buttons == kEscapeAhead) return kVdwEquation;
      if (buttons == kBackEscapeAhead && Pixel(390, 200) == 1) return kVdwWideFigure;
      if (buttons == kBackEscapeAhead && Pixel(150, 300) == 15) return kVdwCriticalFigure;
      return -1;
    case Activity::kMaxwell:
      if (!bar) return -1;
      if (ui::ButtonLabel[1] == "LIGHTER") return kMaxwellIntro;
      if (ui::ButtonLabel[1] == "Go Back") return maxwell::Paused ? kMaxwellPaused : kMaxwellRun;
      return -1;
    case Activity::kNone:
      break;
  }
  return -1;
}

}  // namespace

const std::vector<Screen>& Screens() { return TheTable().screens; }

// The order matters. The help box lies over another screen, which could be named in its place, so
// it is tested first. The main menu comes next because the level table has no entry for it, then a
// drawn menu level, and last the page opened from the chosen line.
int CurrentScreen() {
  const Table& table = TheTable();
  if (HelpBoxShown()) return table.help_box;
  if (ui::MenuTitle == kMainTitle) return MenuShown() ? table.main_menu : kOtherScreen;
  const LevelEntry* level = CurrentLevel();
  if (level == nullptr) return kOtherScreen;
  if (MenuShown()) return level->id;
  // The line that led here is the one last drawn chosen. A press and a focus key read in the same
  // poll move that look on after the press chose its line; the page then goes unnamed.
  const int line = ui::ShownChoice;
  // line_ids has one place more than the level has lines, so this check also keeps lines[line - 1]
  // below in range.
  if (line < 1 || line >= static_cast<int>(level->line_ids.size())) return kOtherScreen;
  if (level->line_ids[line] != 0) return NoticeShown() ? level->line_ids[line] : kOtherScreen;
  const int page = ActivityPageShown(ActivityOf(level->level->lines[line - 1]));
  return page < 0 ? kOtherScreen : table.activity_pages[page];
}

// --- The tour ---

namespace {

// A step is either an empty text with the id of the screen expected now, or a line of input with
// kOtherScreen as filler.
void Expect(std::vector<TourStep>& tour, int id) { tour.push_back(TourStep{"", id}); }
void Line(std::vector<TourStep>& tour, std::string line) {
  tour.push_back(TourStep{std::move(line), kOtherScreen});
}

void TourActivity(std::vector<TourStep>& tour, Activity activity) {
  const auto& pages = TheTable().activity_pages;
  switch (activity) {
    case Activity::kFluid:
      Expect(tour, pages[kFluidProblem]);
      Line(tour, "key Enter");  // Ahead has the focus
      Expect(tour, pages[kFluidAsking]);
      // Box 1 may hold the right or a wrong choice; both lead to the marked page.
      Line(tour, "key 1");
      Expect(tour, pages[kFluidMarked]);
      Line(tour, "key Enter");  // still Ahead
      Expect(tour, pages[kFluidClosing]);
      Line(tour, "key Esc");
      break;
    case Activity::kVanDerWaals:
      Expect(tour, pages[kVdwEquation]);
      Line(tour, "key Enter");
      Expect(tour, pages[kVdwWideFigure]);
      Line(tour, "key Enter");
      Expect(tour, pages[kVdwCriticalFigure]);
      Line(tour, "key Enter");
      Expect(tour, pages[kVdwExplorer]);
      Line(tour, "key Esc");
      break;
    case Activity::kMaxwell:
      Expect(tour, pages[kMaxwellIntro]);
      Line(tour, "key Enter");  // "GO  AHEAD" has the focus
      Line(tour, "wait 20");
      Expect(tour, pages[kMaxwellRun]);
      Line(tour, "key Left");  // from "QUIT/EXIT" to "PAUSE"
      Line(tour, "key Enter");
      Expect(tour, pages[kMaxwellPaused]);
      Line(tour, "key Esc");
      break;
    case Activity::kNone:
      break;
  }
}

// Expects the level to be up already and leaves it with Esc. The key is cut exactly as in
// AddLevel; with any difference at() would throw.
void TourLevel(std::vector<TourStep>& tour, const shell::MenuLevel& level) {
  const LevelEntry& entry =
      TheTable().levels.at({ui::CutText(level.title, ui::kLongTextLength),
                            ui::CutText(level.lines.front().caption, ui::kListLineLength)});
  Expect(tour, entry.id);
  // Stops before the last line, which gets no key: the Esc after the loop leaves the level.
  for (std::size_t j = 0; j + 1 < level.lines.size(); ++j) {
    const shell::MenuLine& line = level.lines[j];
    Line(tour, "key " + std::to_string(j + 1));
    if (line.submenu != nullptr) {
      TourLevel(tour, *line.submenu);
    } else if (!line.notice_title.empty()) {
      Expect(tour, entry.line_ids[j + 1]);
      Line(tour, "key Space");
    } else {
      TourActivity(tour, ActivityOf(line));
    }
  }
  Line(tour, "key Esc");
}

}  // namespace

// The script has to start on the main menu. The return there is checked after each topic, so an
// Esc too few or too many in TourLevel shows up before the next topic begins.
std::vector<TourStep> BuildTour() {
  std::vector<TourStep> tour;
  const Table& table = TheTable();
  Expect(tour, table.main_menu);
  for (int topic = 1; topic <= 5; ++topic) {
    Line(tour, "key " + std::to_string(topic));
    TourLevel(tour, shell::TopicMenu(topic));
    Expect(tour, table.main_menu);
  }
  Line(tour, "key F1");
  Expect(tour, table.help_box);
  Line(tour, "key Space");
  Expect(tour, table.main_menu);
  Line(tour, "key Esc");
  return tour;
}

}  // namespace fuzz
