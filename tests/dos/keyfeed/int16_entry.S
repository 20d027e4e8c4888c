// KEYFEED's INT 16h handler. A request for a key (functions 00h, 01h, 10h, 11h) made outside
// DOS runs keyfeed_request on KEYFEED's own stack, with DS = ES = CS, before the BIOS (the
// handler found at installation) answers it; every other call goes straight to the BIOS.
#include "com_handler_stack.inc"
        .code16
        .text

        .globl keyfeed_int16
keyfeed_int16:
        cmpb    $0x00, %ah
        je      1f
        cmpb    $0x01, %ah
        je      1f
        cmpb    $0x10, %ah
        je      1f
        cmpb    $0x11, %ah
        je      1f
to_bios:
        ljmpw   *%cs:keyfeed_old16

1:      cmpb    $0, %cs:keyfeed_busy    // a request made while KEYFEED itself is at work
        jne     to_bios
        pushw   %ds
        pushw   %si
        ldsw    %cs:keyfeed_indos, %si  // DOS itself asking (its console driver): not ours
        cmpb    $0, (%si)
        popw    %si
        popw    %ds
        jne     to_bios
        movb    $1, %cs:keyfeed_busy
        to_own_stack keyfeed_stack_top
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        segments_ours
        sti
        calll   keyfeed_request
        cli
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        to_callers_stack
        movb    $0, %cs:keyfeed_busy
        jmp     to_bios

        handler_stack keyfeed_stack_top, 1024
