/* A 32-bit program under the DOS runtime: linked at 0, since its segments are based at its
   block of extended memory. The stub loads the image, the start-up code clears what follows
   it. The single thread's TLS lies in place below the thread pointer, as the i386 ABI has
   it; GS is based at the thread pointer. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
SECTIONS {
  . = 0;
  .dosrt_header : { KEEP(*(.dosrt_header)) }
  .text : { *(.text.unlikely .text.unlikely.*) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .eh_frame_hdr : { __eh_frame_hdr_start = .; *(.eh_frame_hdr) }
  .eh_frame : { KEEP(*(.eh_frame)) }
  .gcc_except_table : { *(.gcc_except_table .gcc_except_table.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  .tdata : ALIGN(16) { __tdata_start = .; *(.tdata .tdata.*) }
  __image_end = .;
  .tbss : { *(.tbss .tbss.*) }
  __thread_pointer = __tdata_start +
      ALIGN(ADDR(.tbss) + SIZEOF(.tbss) - __tdata_start, MAX(ALIGNOF(.tdata), ALIGNOF(.tbss)));
  . = __thread_pointer + 16;
  .bss (NOLOAD) : ALIGN(16) {
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(16);
    __stack_bottom = .;
    . += 0x8000;
    __stack_top = .;
  }
  __bss_end = .;
  /DISCARD/ : { *(.comment) *(.note*) *(.gnu.lto*) }
}
