// Extended memory from the XMS driver (HIMEM.SYS or a memory manager's): one block, the
// largest, up to memory_limit KiB, locked for its physical address; moves into it and the
// A20 line through the driver.
#include "stub.inc"
        .code16
        .text

// Carry when there is no XMS driver; otherwise its entry point is noted.
        .globl xms_present
xms_present:
        movw    $0x4300, %ax
        int     $0x2f
        cmpb    $0x80, %al
        jne     1f
        pushw   %es
        movw    $0x4310, %ax
        int     $0x2f
        movw    %bx, xms_entry
        movw    %es, xms_entry + 2
        popw    %es
        clc
        ret
1:      stc
        ret

// The block: memory_base its physical address, memory_size its bytes; carry when the
// largest block is smaller than memory_needed or the driver refuses.
        .globl xms_get_memory
xms_get_memory:
        movb    $0x08, %ah
        lcall   *xms_entry
        cmpw    memory_limit, %ax
        jbe     1f
        movw    memory_limit, %ax
1:      movzwl  %ax, %edx
        shll    $10, %edx
        cmpl    memory_needed, %edx
        jb      2f
        movl    %edx, memory_size
        movw    %ax, %dx
        movb    $0x09, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     2f
        movw    %dx, xms_handle
        movb    $1, xms_allocated
        movb    $0x0c, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     2f
        movb    $2, xms_allocated
        movw    %dx, memory_base + 2
        movw    %bx, memory_base
        clc
        ret
2:      stc
        ret

// Moves ECX bytes (even) from the transfer buffer to EDI bytes into the block; carry on failure.
        .globl xms_move_up
xms_move_up:
        movl    %ecx, xms_move
        movw    $0, xms_move + 4
        movw    $0, xms_move + 6
        movw    tb_segment, %ax
        movw    %ax, xms_move + 8
        movw    xms_handle, %ax
        movw    %ax, xms_move + 10
        movl    %edi, xms_move + 12
        movw    $xms_move, %si
        movb    $0x0b, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     1f
        clc
        ret
1:      stc
        ret

// Carry when the driver cannot turn A20 on.
        .globl xms_a20_on
xms_a20_on:
        movb    $0x03, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     1f
        movb    $1, xms_a20
        clc
        ret
1:      stc
        ret

// Gives back what was taken, as far as it was taken.
        .globl xms_free
xms_free:
        cmpb    $0, xms_a20
        je      1f
        movb    $0x04, %ah
        lcall   *xms_entry
1:      cmpb    $2, xms_allocated
        jb      2f
        movb    $0x0d, %ah
        movw    xms_handle, %dx
        lcall   *xms_entry
2:      cmpb    $1, xms_allocated
        jb      3f
        movb    $0x0a, %ah
        movw    xms_handle, %dx
        lcall   *xms_entry
3:      movb    $0, xms_allocated
        movb    $0, xms_a20
        ret

        .data
        .balign 4
xms_entry:
        .long   0
xms_move:
        .skip   16
xms_handle:     .word 0
xms_allocated:  .byte 0                 // 1: allocated, 2: also locked
xms_a20:        .byte 0
