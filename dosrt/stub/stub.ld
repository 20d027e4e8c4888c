/* The real-mode stub: one segment from offset 0 (the MZ header gives CS = SS = the load
   segment) that ends at FEF0h, so that with the PSP DOS gives it 64 KiB; the transfer buffer
   and the real-mode stack follow the code. Under VCPI the page tables take the transfer
   buffer's top. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(stub_start)
SECTIONS {
  . = 0;
  .text : { KEEP(*(.text.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  . = ALIGN(16);
  __stub_end = .;
  __transfer_buffer = .;
  __transfer_end = 0xEE00;
  __rm_stack_top = 0xFEE0;
  __transfer_size = __transfer_end - __transfer_buffer;
  /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.bss*) }
}
ASSERT(__transfer_size >= 0x8000, "the stub leaves less than 32 KiB for the transfer buffer")
ASSERT(__transfer_size - VCPI_TABLE_BYTES >= 0x8000,
       "the stub leaves less than 32 KiB for the transfer buffer beside VCPI's page tables")
