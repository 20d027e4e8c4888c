// KEYFEED's INT 33h handler: the mouse driver of the program it feeds. keyfeed_mouse answers
// a call on KEYFEED's own stack, with DS = ES = CS, from the registers PUSHAL left there, which
// it may change; a function it does not answer goes to the handler found at installation, or
// comes back unchanged when there was none.
        .code16
        .text

        .globl keyfeed_int33
keyfeed_int33:
        movl    %esp, %cs:saved_esp     // the caller's stack may be small
        movw    %ss, %cs:saved_ss
        pushw   %cs
        popw    %ss                     // no interrupt before the next instruction
        movl    $mouse_stack_top, %esp
        pushal
        movl    %esp, %eax
        pushw   %ds
        pushw   %es
        pushw   %cs
        popw    %ds
        pushw   %cs
        popw    %es
        cld
        pushl   %eax
        calll   keyfeed_mouse
        movb    %al, %cs:answered
        addl    $4, %esp
        popw    %es
        popw    %ds
        popal
        lssl    %cs:saved_esp, %esp
        cmpb    $0, %cs:answered
        jne     1f
        cmpl    $0, %cs:keyfeed_old33
        je      1f
        ljmpw   *%cs:keyfeed_old33
1:      iretw

        .bss
        .balign 4
saved_esp:      .skip 4                 // with saved_ss after it: the m16:32 of LSS
saved_ss:       .skip 2
answered:       .skip 1
        .balign 4
        .skip   512
mouse_stack_top:
