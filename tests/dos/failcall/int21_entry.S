// FAILCALL's INT 21h handler. The file functions (39h to 47h, 4Eh, 4Fh, 56h, 57h, 5Ah to 5Ch,
// 68h, 6Ch) and 59h run failcall_request on FAILCALL's own stack, with DS = ES = CS and the
// caller's registers in failcall_frame; the caller gets back the frame's registers and its
// carry as CF.
// Every other call goes straight to DOS (the handler found at installation), as do calls made
// while FAILCALL is at work.
#include "com_handler_stack.inc"
        .code16
        .text

        .globl failcall_int21
failcall_int21:
        cmpb    $0x39, %ah
        jb      to_dos
        cmpb    $0x47, %ah
        jbe     1f
        cmpb    $0x4e, %ah
        je      1f
        cmpb    $0x4f, %ah
        je      1f
        cmpb    $0x56, %ah
        je      1f
        cmpb    $0x57, %ah
        je      1f
        cmpb    $0x5a, %ah
        je      1f
        cmpb    $0x5b, %ah
        je      1f
        cmpb    $0x5c, %ah
        je      1f
        cmpb    $0x59, %ah              // the extended error after a critical one
        je      1f
        cmpb    $0x68, %ah
        je      1f
        cmpb    $0x6c, %ah
        je      1f
to_dos:
        ljmpw   *%cs:failcall_old21

1:      cmpb    $0, %cs:failcall_busy
        jne     to_dos
        movb    $1, %cs:failcall_busy
        movw    %ax, %cs:failcall_frame+0
        movw    %bx, %cs:failcall_frame+2
        movw    %cx, %cs:failcall_frame+4
        movw    %dx, %cs:failcall_frame+6
        movw    %si, %cs:failcall_frame+8
        movw    %di, %cs:failcall_frame+10
        movw    %ds, %cs:failcall_frame+12
        movw    %es, %cs:failcall_frame+14
        to_own_stack failcall_stack_top
        pushal
        pushw   %fs
        pushw   %gs
        segments_ours
        sti
        calll   failcall_request
        cli
        popw    %gs
        popw    %fs
        popal
        to_callers_stack
        movw    %cs:failcall_frame+0, %ax
        movw    %cs:failcall_frame+2, %bx
        movw    %cs:failcall_frame+4, %cx
        movw    %cs:failcall_frame+6, %dx
        movw    %cs:failcall_frame+8, %si
        movw    %cs:failcall_frame+10, %di
        movw    %cs:failcall_frame+14, %es
        movw    %cs:failcall_frame+12, %ds
        pushw   %bp
        movw    %sp, %bp                // the caller's FLAGS at 6(%bp), above IP and CS
        testb   $1, %cs:failcall_frame+16
        jz      2f
        orw     $1, 6(%bp)
        jmp     3f
2:      andw    $0xfffe, 6(%bp)
3:      popw    %bp
        movb    $0, %cs:failcall_busy
        iretw

        handler_stack failcall_stack_top, 1024
