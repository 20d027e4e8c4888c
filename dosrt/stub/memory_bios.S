// The BIOS's own extended memory, for a DOS without an XMS driver: what INT 15h AH=88h counts
// above the HMA, moved into by INT 15h AH=87h; the A20 line through the BIOS or port 92h.
#include "stub.inc"
        .code16
        .text

// memory_base and memory_size; carry when there is less than memory_needed.
        .globl bios_get_memory
bios_get_memory:
        movb    $0x88, %ah
        clc
        int     $0x15
        jc      1f
        movzwl  %ax, %edx
        shll    $10, %edx
        subl    $0x10000, %edx          // the HMA stays free
        jbe     1f
        cmpl    memory_needed, %edx
        jb      1f
        movl    %edx, memory_size
        movl    $0x110000, memory_base
        clc
        ret
1:      stc
        ret

// Moves ECX bytes (even) from the transfer buffer to EDI bytes into the block, by descriptors;
// carry on failure.
        .globl bios_move_up
bios_move_up:
        movzwl  tb_segment, %eax
        shll    $4, %eax
        movl    %eax, move_gdt + 16 + 2
        movb    $0x93, move_gdt + 16 + 5
        movl    memory_base, %eax
        addl    %edi, %eax
        movl    %eax, move_gdt + 24 + 2
        movb    $0x93, move_gdt + 24 + 5
        pushl   %edi
        pushw   %ds
        popw    %es
        movw    $move_gdt, %si
        shrw    $1, %cx
        movb    $0x87, %ah
        int     $0x15
        popl    %edi
        ret

// Carry when A20 stays off.
        .globl bios_a20_on
bios_a20_on:
        call    a20_on
        jnz     1f
        movw    $0x2401, %ax
        int     $0x15
        call    a20_on
        jnz     1f
        inb     $0x92, %al              // the fast A20 gate
        orb     $2, %al
        andb    $0xfe, %al
        outb    %al, $0x92
        call    a20_on
        jnz     1f
        stc
        ret
1:      clc
        ret

// ZF clear when 0000:0500 and FFFF:0510 are different bytes, that is A20 is on.
a20_on: pushw   %ds
        pushw   %es
        xorw    %ax, %ax
        movw    %ax, %ds
        notw    %ax
        movw    %ax, %es
        movb    0x500, %bl
        movb    %es:0x510, %bh
        movb    $0x00, 0x500
        movb    $0xff, %es:0x510
        cmpb    $0xff, 0x500
        movb    %bl, 0x500
        movb    %bh, %es:0x510
        popw    %es
        popw    %ds
        ret

        .data
move_gdt:
        .word   0, 0, 0, 0, 0, 0, 0, 0
        .word   0xffff, 0, 0, 0         // source
        .word   0xffff, 0, 0, 0         // destination
        .word   0, 0, 0, 0, 0, 0, 0, 0
