// The label settings program: seeds the label settings of the current user
// when their key cannot be opened, then shows the key's default value and
// each setting in a message box of its own.
#include <array>

#include "classes/reg32.h"
#include "kit/errorsys.h"
#include "kit/gui_gt.h"
#include "kit/msgstop.h"
#include "runtime/startup.h"

namespace {

constexpr long long kHkeyCurrentUser = 0x80000001;
constexpr const char* kKeyPath = "SOFTWARE\\Tavrin\\Quelvar";

struct Seed {
  const char* name;
  const char* text;
};

// Written in this order; the empty name is the key's default value.
constexpr std::array<Seed, 9> kSeeds = {{
    {"", "The default value"},
    {"cmquel01", "00"},
    {"cmquel02", "00"},
    {"cmquel03", "00.00"},
    {"cmquel04", "00.00"},
    {"cmquel05", "00.00"},
    {"cmquel06", "00.00"},
    {"cmquel07", "00"},
    {"cmquel08", "00"},
}};

struct Setting {
  const char* name;
  const char* prefix;
};

constexpr std::array<Setting, 8> kSettings = {{
    {"cmquel01", "cmquel01: "},
    {"cmquel02", "cmquel02: "},
    {"cmquel03", "cmquel03: "},
    {"cmquel04", "cmquel04: "},
    {"cmquel05", "cmquel05: "},
    {"cmquel06", "cmquel06: "},
    {"cmquel07", "cmquel07: "},
    {"cmquel08", "cmquel08: "},
}};

}  // namespace

// A registry failure only steers the run: a key that cannot be opened is
// seeded, the ninth write decides whether the key is opened afresh, and a
// failed read shows as an empty text. Nothing is reported.
runtime::Value MAIN(const runtime::Arguments&) {
  std::shared_ptr<TReg32> oReg = TReg32::new_instance()->New(kHkeyCurrentUser, kKeyPath);
  if (oReg->nError != 0) {
    // Both openings failed, so the dropped object holds no open key.
    oReg = TReg32::new_instance()->Create(kHkeyCurrentUser, kKeyPath);
    for (const Seed& seed : kSeeds) oReg->Set(seed.name, seed.text);
    if (oReg->nError == 0) {
      oReg->Close();
      oReg = TReg32::new_instance()->New(kHkeyCurrentUser, kKeyPath);
    }
  }

  runtime::Value cText = oReg->Get("");
  MSGSTOP({cText});
  for (const Setting& setting : kSettings) {
    cText = oReg->Get(setting.name);
    MSGSTOP({setting.prefix + cText.text()});
  }
  oReg->Close();
  return runtime::Value();
}

static const runtime::RoutineRegistration register_main("MAIN", MAIN);

// Named, never called: naming them links in the kit's run-time error handler
// and its windowless terminal, which the start-up installs before MAIN.
extern const runtime::Routine kNamedKitRoutines[];
const runtime::Routine kNamedKitRoutines[] = {ERRORSYS, GUI_GT};
