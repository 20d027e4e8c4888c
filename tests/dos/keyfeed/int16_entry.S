// KEYFEED's INT 16h handler. A request for a key (functions 00h, 01h, 10h, 11h) made outside
// DOS runs keyfeed_request on KEYFEED's own stack, with DS = ES = CS, before the BIOS (the
// handler found at installation) answers it; every other call goes straight to the BIOS.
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
        movl    %esp, %cs:saved_esp     // the caller's stack may be small
        movw    %ss, %cs:saved_ss
        pushw   %cs
        popw    %ss                     // no interrupt before the next instruction
        movl    $keyfeed_stack_top, %esp
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        pushw   %cs
        popw    %ds
        pushw   %cs
        popw    %es
        cld
        sti
        calll   keyfeed_request
        cli
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        lssl    %cs:saved_esp, %esp
        movb    $0, %cs:keyfeed_busy
        jmp     to_bios

        .bss
        .balign 4
saved_esp:      .skip 4                 // with saved_ss after it: the m16:32 of LSS
saved_ss:       .skip 2
        .balign 4
        .skip   1024
keyfeed_stack_top:
