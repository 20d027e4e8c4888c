/* OSPRIND.COM: one 64 KiB segment, loaded at offset 100h after the PSP. */
OUTPUT_FORMAT(binary)
ENTRY(_start)
SECTIONS {
  . = 0x100;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.*) *(COMMON) __bss_end = .; }
  /* Room for the stack, which DOS puts at the top of the segment. */
  __stack_floor = __bss_end + 0x1000;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
  .init_check : { *(.init_array*) *(.ctors*) }
}
ASSERT(__image_end - 0x100 <= 16384, "OSPRIND.COM is over 16 KiB")
ASSERT(__stack_floor <= 0xFFF0, "OSPRIND.COM does not fit its 64 KiB segment")
ASSERT(SIZEOF(.init_check) == 0, "OSPRIND.COM has no start-up code for constructors")
