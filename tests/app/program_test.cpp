// The label settings program end to end: each scenario prepares a store of
// its own through the registry functions, runs the built program with its
// standard streams on pipes, and checks the boxes it drew, its exit code and
// what the key holds afterwards.
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/registry_access.h"
#include "support/temp_registry.h"
#include "terminal_box.h"
#include "winreg_test.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Shared by write_key and read_key, so both sides of a scenario look at the same key below
// HKEY_CURRENT_USER.
constexpr const char* kKeyPath = "SOFTWARE\\Tavrin\\Quelvar";

using Stored = test_support::NamedValue;
using Key = std::vector<Stored>;  // in name order

// The nine values expected after a first run. The empty name is the key's default value; it sorts
// first, which keeps the list in the order read_key returns.
Key seeds() {
  return {{"", REG_SZ, "The default value"}, {"cmquel01", REG_SZ, "00"},    {"cmquel02", REG_SZ, "00"},
          {"cmquel03", REG_SZ, "00.00"},     {"cmquel04", REG_SZ, "00.00"}, {"cmquel05", REG_SZ, "00.00"},
          {"cmquel06", REG_SZ, "00.00"},     {"cmquel07", REG_SZ, "00"},    {"cmquel08", REG_SZ, "00"}};
}

// The seeds less the removed names, then with the changed values put in place. Replacing in place
// keeps the name order that comparison with read_key needs.
Key seeds_with(const std::vector<Stored>& changes, const std::vector<std::string>& removed = {}) {
  Key key;
  for (const Stored& seed : seeds()) {
    if (std::find(removed.begin(), removed.end(), seed.name) == removed.end()) key.push_back(seed);
  }
  for (const Stored& change : changes) {
    const auto at = std::find_if(key.begin(), key.end(), [&](const Stored& s) { return s.name == change.name; });
    // A change can only replace: one whose name is not among the remaining seeds is dropped, so
    // this helper cannot add a value.
    if (at != key.end()) *at = change;
  }
  return key;
}

// Box 0 shows the default value without a label; box n, for 1 to 8, shows "cmquel0n: " and the
// data.
std::vector<std::string> first_run_boxes() {
  return {"The default value", "cmquel01: 00",    "cmquel02: 00",    "cmquel03: 00.00", "cmquel04: 00.00",
          "cmquel05: 00.00",   "cmquel06: 00.00", "cmquel07: 00",    "cmquel08: 00"};
}

// The first-run boxes with some texts replaced by position: {4, "cmquel04: 12.34"} changes the
// fifth box. Positions must be 0 to 8, since the index is not checked.
std::vector<std::string> boxes_with(std::vector<std::pair<std::size_t, std::string>> changes) {
  std::vector<std::string> boxes = first_run_boxes();
  for (auto& [index, text] : changes) boxes[index] = std::move(text);
  return boxes;
}

// What the boxes show when no value can be read: the labels stay, with their trailing blank, and
// the default value's box is empty.
const std::vector<std::string> kEmptyBoxes = {"",           "cmquel01: ", "cmquel02: ", "cmquel03: ", "cmquel04: ",
                                              "cmquel05: ", "cmquel06: ", "cmquel07: ", "cmquel08: "};

// Writes the key as given, through the registry functions, and closes the
// store so that the program finds it as a user would.
void write_key(const Key& key) {
  test_support::make_key(kKeyPath);
  for (const Stored& value : key) test_support::write_value(kKeyPath, value.name, value.type, value.data);
  winreg_test_reset();
}

// A store that holds some other key only.
void write_other_key() {
  test_support::make_key("SOFTWARE\\Tavrin\\Other");
  winreg_test_reset();
}

// Every value of the key, read back through the registry functions; nullopt
// when the key cannot be opened.
std::optional<Key> read_key() {
  winreg_test_reset();
  std::optional<Key> key = test_support::list_values(kKeyPath);
  winreg_test_reset();
  if (key) std::sort(key->begin(), key->end(), [](const Stored& a, const Stored& b) { return a.name < b.name; });
  return key;
}

// The whole expected output: the boxes back to back with nothing between them. It uses the
// program's own drawing function, so it checks texts and order; the layout itself is checked in
// the terminal box tests.
std::string drawn(const std::vector<std::string>& boxes) {
  std::string out;
  for (const std::string& text : boxes) out += winuser::draw_box({"Stop", text, true, "OK"}, winuser::Charset::utf8);
  return out;
}

// How the child finds its store: as the test prepared it, readable but not writable, or at a path
// where no folder can be created.
enum class Store { own, read_only, cannot_be_made };

// One row of the table. The fields with defaults come last, so a row that sets a later one has to
// spell out those before it.
struct Scenario {
  const char* name;
  std::optional<Key> before;  // nullopt: no key
  std::vector<std::string> boxes;
  std::optional<Key> after;   // nullopt: still no key
  // The entries name a function and which of its calls fails, counted from 1. "RegSetValueExA:3:5"
  // hits the third write, after the default value and cmquel01, so cmquel02 is the one missing.
  std::string fail = "";      // WINREG_FAIL
  Store store = Store::own;
  std::vector<std::string> arguments = {};
  // One newline for each of the nine boxes.
  std::string input = std::string(9, '\n');
};

// Keeps test listings and failure messages to the name instead of a dump of the whole row.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// These two sit on either side of the length limit: 1024 bytes must be shown whole, one more must
// read as missing.
const std::string kLong1024(1024, 'y');
const std::string kLong1025(1025, 'x');

// Rows copy the constants and helper results above while the table is initialised, which happens
// in order of definition; constants used here must therefore stay above it. Box texts are given
// unescaped, because drawn escapes them.
const Scenario kScenarios[] = {
    {"first run seeds the key", std::nullopt, first_run_boxes(), seeds()},
    {"later run shows what is stored, changes included", seeds_with({{"cmquel04", REG_SZ, "12.34"}}),
     boxes_with({{4, "cmquel04: 12.34"}}), seeds_with({{"cmquel04", REG_SZ, "12.34"}})},
    {"command-line arguments change nothing", std::nullopt, first_run_boxes(), seeds(), "", Store::own,
     {"SOFTWARE\\Other", "two words", "-x", ""}},
    {"input that ends at once dismisses every box", std::nullopt, first_run_boxes(), seeds(), "", Store::own, {}, ""},
    {"missing values are shown empty and not put back", seeds_with({}, {"", "cmquel05"}),
     boxes_with({{0, ""}, {5, "cmquel05: "}}), seeds_with({}, {"", "cmquel05"})},
    {"zero bytes are removed", seeds_with({{"cmquel01", REG_SZ, "1\0" "2\0"s}}), boxes_with({{1, "cmquel01: 12"}}),
     seeds_with({{"cmquel01", REG_SZ, "1\0" "2\0"s}})},
    {"over 1024 bytes reads as missing, 1024 reads whole",
     seeds_with({{"cmquel02", REG_SZ, kLong1025}, {"cmquel03", REG_SZ, kLong1024}}),
     boxes_with({{2, "cmquel02: "}, {3, "cmquel03: " + kLong1024}}),
     seeds_with({{"cmquel02", REG_SZ, kLong1025}, {"cmquel03", REG_SZ, kLong1024}})},
    {"other types show their data bytes without zeros",
     seeds_with({{"cmquel03", REG_DWORD, "21\0\0"s}, {"cmquel04", REG_BINARY, "\0A\0B"s}}),
     boxes_with({{3, "cmquel03: 21"}, {4, "cmquel04: AB"}}),
     seeds_with({{"cmquel03", REG_DWORD, "21\0\0"s}, {"cmquel04", REG_BINARY, "\0A\0B"s}})},
    {"terminal escape sequences are shown escaped",
     seeds_with({{"cmquel06", REG_SZ, "\x1b[2J\x1b]0;owned\x07\xc2\x9b" "31mred\xff"}}),
     boxes_with({{6, "cmquel06: \x1b[2J\x1b]0;owned\x07\xc2\x9b" "31mred\xff"}}),
     seeds_with({{"cmquel06", REG_SZ, "\x1b[2J\x1b]0;owned\x07\xc2\x9b" "31mred\xff"}})},
    // With the ninth write failed the key is read through the object that
    // created it: failing both later openings would show if it were opened
    // again.
    {"only the ninth write fails", std::nullopt, boxes_with({{8, "cmquel08: "}}), seeds_with({}, {"cmquel08"}),
     "RegSetValueExA:9:5,RegOpenKeyExA:4:5,RegOpenKeyExA:5:5"},
    {"an earlier write fails", std::nullopt, boxes_with({{2, "cmquel02: "}}), seeds_with({}, {"cmquel02"}),
     "RegSetValueExA:3:5"},
    {"a store the user may only read: shown, nothing written", seeds_with({{"cmquel07", REG_SZ, "42"}}),
     boxes_with({{7, "cmquel07: 42"}}), seeds_with({{"cmquel07", REG_SZ, "42"}}), "", Store::read_only},
    {"a read-only store without the key: neither opened nor created", std::nullopt, kEmptyBoxes, std::nullopt, "",
     Store::read_only},
    {"a store that cannot be made: neither opened nor created", std::nullopt, kEmptyBoxes, std::nullopt, "",
     Store::cannot_be_made},
};

// Gives the store's folder and files to `owner`, the files with `file_mode`
// and the folder with the matching right to list and enter it.
void hand_over(const std::string& folder, uid_t owner, fs::perms file_mode) {
  ASSERT_TRUE(test_support::hand_over(folder, owner));
  for (const auto& file : fs::directory_iterator(folder)) fs::permissions(file.path(), file_mode);
  fs::permissions(folder, file_mode | fs::perms::owner_exec);
}

// Adds nothing to the base class; it only ties the test to its scenario parameter.
class Program : public testing::TestWithParam<Scenario> {};

TEST_P(Program, ShowsItsNineBoxesAndLeavesTheKeyAsExpected) {
  const Scenario& scenario = GetParam();
  test_support::TempRegistry registry;
  if (scenario.before) {
    write_key(*scenario.before);
  } else if (scenario.store == Store::read_only) {
    write_other_key();
  }

  std::string home = registry.dir();
  if (scenario.store == Store::read_only) {
    // Root ignores file modes: the program runs as nobody, whose store it
    // is, but who may write neither its folder nor its files.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the program as another user";
    hand_over(registry.dir(), test_support::kNobody, fs::perms::owner_read);
  }
  if (scenario.store == Store::cannot_be_made) {
    // Not even root makes a folder below a plain file.
    std::ofstream(fs::path(registry.dir()) / "file") << "not a folder";
    home = (fs::path(registry.dir()) / "file" / "store").string();
  }
  std::vector<std::string> argv = {QUELVAR_PROGRAM};
  argv.insert(argv.end(), scenario.arguments.begin(), scenario.arguments.end());
  if (scenario.store == Store::read_only) argv = test_support::as_nobody(argv);

  test_support::Environment env = {
      {"WINREG_HOME", home}, {"LC_ALL", "C.UTF-8"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  if (!scenario.fail.empty()) env["WINREG_FAIL"] = scenario.fail;
  const test_support::ChildRun run = test_support::run_child(argv, scenario.input, {.env = env});

  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, drawn(scenario.boxes));
  EXPECT_EQ(run.out.find_first_of("\x1b\x07\x9b"s), std::string::npos);
  // Back to root, whose store this test reads.
  if (scenario.store == Store::read_only) hand_over(registry.dir(), 0, fs::perms::owner_read | fs::perms::owner_write);
  if (scenario.store == Store::cannot_be_made) {
    EXPECT_EQ(std::distance(fs::directory_iterator(registry.dir()), fs::directory_iterator()), 1);
  }
  EXPECT_EQ(read_key(), scenario.after);
}

// GoogleTest accepts only letters, digits and underscores in these names. Each word is capitalised
// and joined by an underscore: scenario 0, "first run seeds the key", becomes
// "0_First_Run_Seeds_The_Key".
std::string scenario_name(const testing::TestParamInfo<Scenario>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += name.empty() || name.back() == '_' ? static_cast<char>(std::toupper(*c)) : *c;
    } else if (!name.empty() && name.back() != '_') {
      // A run of other characters gives one underscore: "missing, 1024" becomes "Missing_1024".
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  // The index keeps names distinct even if two descriptions reduce to the same letters.
  return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Program, testing::ValuesIn(kScenarios), scenario_name);

}  // namespace
