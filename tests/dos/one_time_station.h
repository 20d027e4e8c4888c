// A station for the one-time transfer: host files that hold other macros and timed commands,
// and the settings of a timed macro AYAPP at 02:30 whose block removes itself from both.
#pragma once

#include <string>

#include "form_fixture.h"

namespace dos::one_time {

inline const std::string kMacroFile =
    "; stazione IW0XYZ\r\n:AYAPP2 1\r\n2 CONNECT ALTRO\r\n6 +WAITSTRING 60 (5000) bbs>\r\n"
    "5000 DISC\r\n:BEACON 1\r\n1 SAY ciao\r\n";
inline const std::string kCronFile = "* 01:00 BEACON\r\n* 04:00 BYAPP\r\n";

inline CfgSettings settings() {
  CfgSettings s = defaultSettings();
  s.values[CfgTxTimeCheck] = 1;
  s.values[CfgCrnCheck] = 1;
  s.values[CfgMacCheck] = 1;
  s.texts[CfgYappTime] = "02:30";
  s.texts[CfgNomeMacro] = "AYAPP";
  return s;
}

}  // namespace dos::one_time
