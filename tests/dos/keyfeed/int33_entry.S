// KEYFEED's INT 33h handler: the mouse driver of the program it feeds. keyfeed_mouse answers
// a call on KEYFEED's own stack, with DS = ES = CS, from the registers PUSHAL left there, which
// it may change; a function it does not answer goes to the handler found at installation, or
// comes back unchanged when there was none.
#include "com_handler_stack.inc"
        .code16
        .text

        .globl keyfeed_int33
keyfeed_int33:
        to_own_stack mouse_stack_top
        pushal
        movl    %esp, %eax
        pushw   %ds
        pushw   %es
        segments_ours
        pushl   %eax
        calll   keyfeed_mouse
        movb    %al, %cs:answered
        addl    $4, %esp
        popw    %es
        popw    %ds
        popal
        to_callers_stack
        cmpb    $0, %cs:answered
        jne     1f
        cmpl    $0, %cs:keyfeed_old33
        je      1f
        ljmpw   *%cs:keyfeed_old33
1:      iretw

        .bss
answered:       .skip 1
        handler_stack mouse_stack_top, 512
