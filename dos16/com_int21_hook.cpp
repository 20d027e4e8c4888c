// The state of a .COM tool's INT 21h hook (com_int21_hook.h), linked into each tool that hooks.
#include "com_int21_hook.h"

extern "C" {
volatile com::HookFrame com_hook_frame;
volatile std::uint32_t com_hook_old21;
volatile std::uint8_t com_hook_busy;
volatile std::uint16_t com_hook_call_ds, com_hook_call_es;
}
