// The unwinder includes this configuration header of the GCC build; it needs nothing from it.
#pragma once
