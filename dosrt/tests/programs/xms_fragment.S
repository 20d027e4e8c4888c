// XMSFRAG.COM: cuts XMS up and stays resident: it takes blocks of 512 KiB until none is left,
// and what is left over, then gives every other block of 512 KiB back, so that much XMS is free but no block is as large as a
// program of ours needs. With it the runtime under VCPI takes the VCPI server's pages.
// XMSFRAG.COM ALL keeps every block: then no extended memory is left at all.
        .code16
        .text
        .globl start
start:
        movw    $0x4300, %ax
        int     $0x2f
        cmpb    $0x80, %al
        jne     1f
        movw    $0x4310, %ax
        int     $0x2f
        movw    %bx, xms_entry
        movw    %es, xms_entry + 2
        movw    $handles, %si
2:      cmpw    $handles_end, %si
        jae     3f
        movb    $0x09, %ah
        movw    $512, %dx
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     3f
        movw    %dx, (%si)
        addw    $2, %si
        jmp     2b
3:      movb    $0x08, %ah              // the rest, kept, so that no freed block grows
        lcall   *xms_entry
        testw   %ax, %ax
        jz      6f
        movw    %ax, %dx
        movb    $0x09, %ah
        lcall   *xms_entry
6:      cmpb    $0, 0x80                // a command tail: keep them all
        jne     5f
        movw    $handles, %di
4:      cmpw    %si, %di
        jae     5f
        movb    $0x0a, %ah
        movw    (%di), %dx
        lcall   *xms_entry
        addw    $4, %di
        jmp     4b
5:      movw    $0x3100, %ax            // resident: the PSP and this code
        movw    $(0x100 + end - start + 15) / 16, %dx
        int     $0x21
1:      movw    $0x4c01, %ax
        int     $0x21

        .balign 2
xms_entry:
        .long   0
handles:
        .skip   2 * 48
handles_end:
end:
