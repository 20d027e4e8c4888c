// NOW.COM: prints the emulated time since midnight in microseconds, from the BIOS tick count
// and the timer's channel 0 within the tick, for benches that time a stretch of a batch.
        .code16
        .text
        .globl start
start:
        cli
        xorw    %ax, %ax
        movw    %ax, %es
        movw    %es:0x46c, %bx          // the tick count, low word, around the latch
        movb    $0x00, %al              // latch channel 0
        outb    %al, $0x43
        inb     $0x40, %al
        movb    %al, %cl
        inb     $0x40, %al
        movb    %al, %ch
        movl    %es:0x46c, %esi
        sti
        cmpw    %si, %bx                // a tick between: the latched count may be of either;
        je      1f                      // a count near 65536 belongs to the earlier tick
        cmpw    $0x8000, %cx
        jb      1f
        decl    %esi
1:      movl    $54925, %eax            // microseconds a tick
        mull    %esi
        movl    %eax, %edi
        movzwl  %cx, %eax               // the counter runs down from 65536 over a tick
        negl    %eax
        addl    $0x10000, %eax
        movl    $1000000, %ebx
        mull    %ebx
        movl    $1193182, %ebx
        divl    %ebx
        addl    %edi, %eax
        movw    $digits_end, %di        // decimal, from the last digit back
        movl    $10, %ebx
2:      xorl    %edx, %edx
        divl    %ebx
        addb    $'0', %dl
        decw    %di
        movb    %dl, (%di)
        testl   %eax, %eax
        jnz     2b
        movw    %di, %dx
        movw    $digits_end + 2, %cx
        subw    %di, %cx
        movw    $1, %bx
        movb    $0x40, %ah
        int     $0x21
        movw    $0x4c00, %ax
        int     $0x21
digits: .skip   12
digits_end:
        .ascii  "\r\n$"
