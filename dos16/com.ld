/* A .COM program: one 64 KiB segment, loaded at offset 100h after the PSP. The link defines
   __image_limit, the most bytes the image may have. */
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
ASSERT(__image_end - 0x100 <= __image_limit, "the .COM image is over its size limit")
ASSERT(__stack_floor <= 0xFFF0, "the .COM program does not fit its 64 KiB segment")
ASSERT(SIZEOF(.init_check) == 0, "a .COM program has no start-up code for constructors")
