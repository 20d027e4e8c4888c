// What the unwinder takes from GCC's build of libgcc for a freestanding 386 program: the C
// headers, the linker's .eh_frame_hdr, and assertions that end in abort.
#pragma once
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#define HAVE_LD_EH_FRAME_HDR 1
#define gcc_assert(x) ((void)((x) ? 0 : (abort(), 0)))
#define gcc_unreachable() abort()
#define DWARF_REG_TO_UNWIND_COLUMN(r) (r)
