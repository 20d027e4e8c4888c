// DPMIANS.COM: stays resident and answers INT 2Fh AX=1687h as a DPMI host would, for the
// stub's refusals; it is no host. DPMIANS.COM 16 says it takes 16-bit clients only;
// DPMIANS.COM REFUSE takes 32-bit ones, but its entry point refuses every client;
// DPMIANS.COM BIG does too, and wants 32 KiB of conventional memory for each.
        .code16
        .text
        .globl start
start:
        movb    0x82, %al               // the tail's first letter, after its blank
        cmpb    $'1', %al
        jne     1f
        movw    $0, host_flags
1:      cmpb    $'B', %al
        jne     2f
        movw    $0x800, private_paragraphs
2:      movw    $0x352f, %ax
        int     $0x21
        movw    %bx, old_int2f
        movw    %es, old_int2f + 2
        movw    $0x252f, %ax
        movw    $int2f, %dx
        int     $0x21
        movw    $0x3100, %ax            // resident: the PSP and this code
        movw    $(0x100 + end - start + 15) / 16, %dx
        int     $0x21

int2f:  cmpw    $0x1687, %ax
        jne     1f
        xorw    %ax, %ax
        movw    %cs:host_flags, %bx
        movb    $3, %cl                 // a 386
        movw    $0x005a, %dx            // DPMI 0.90
        movw    %cs:private_paragraphs, %si
        pushw   %cs
        popw    %es
        movw    $entry, %di
        iret
1:      ljmp    *%cs:old_int2f

// The switch that never happens: carry, as a host that cannot take the client.
entry:  movw    $0x8011, %ax
        stc
        lret

        .balign 2
old_int2f:
        .long   0
host_flags:
        .word   1                       // bit 0: 32-bit clients
private_paragraphs:
        .word   0x10
end:
