// DOSBox-X for a test: the options that run a batch there (dos::Options::dosboxX), or why it
// cannot run on this machine. A target that includes this gets its settings from
// dosbox_x_harness() (cmake/DosboxX.cmake).
#pragma once

#include <optional>
#include <string>

#include "dosbox.h"

namespace dos::dosbox_x {

// The DOS that a memory manager runs in virtual 8086 mode: DOSBox-X's EMM386 with VCPI, over
// its XMS. All four settings are needed; ems=true alone stays in real mode.
inline const std::string vcpi =
    "[dos]\nxms=true\nems=emm386\nvcpi=true\nemm386 startup active=true\n";

// Options for DOSBox-X with `configuration`, or nullopt with `whyNot` said.
inline std::optional<Options> options(const std::string& configuration, std::string& whyNot) {
  whyNot = DOSBOX_X_MISSING;
  if (!whyNot.empty()) return std::nullopt;
  Options options;
  options.dosboxX = DosboxX{DOSBOX_X_NODE, DOSBOX_X_RUNNER, DOSBOX_X_MODULES};
  options.configuration = configuration;
  return options;
}

}  // namespace dos::dosbox_x

// In a test: `options` for DOSBox-X under EMM386 (VCPI), or the test skips and says why.
#define DOSBOX_X_VCPI_OR_SKIP(options)                                        \
  std::string whyNot_;                                                        \
  const auto options = dos::dosbox_x::options(dos::dosbox_x::vcpi, whyNot_); \
  if (!options) GTEST_SKIP() << "no DOSBox-X: " << whyNot_
