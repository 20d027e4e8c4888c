// ROATTR's INT 21h handler. The functions that a read-only attribute concerns (3Ch create,
// 3Dh open, 41h delete, 43h attributes, 4Eh and 4Fh find, 56h rename, 6Ch extended open) run
// roattr_request on
// ROATTR's own stack, with DS = ES = CS and the caller's registers in roattr_frame; the caller
// gets back the frame's registers and its carry as CF. Every other call goes straight to DOS
// (the handler found at installation), as do calls made while ROATTR is at work.
#include "com_handler_stack.inc"
        .code16
        .text

        .globl roattr_int21
roattr_int21:
        cmpb    $0x3c, %ah
        je      1f
        cmpb    $0x3d, %ah
        je      1f
        cmpb    $0x41, %ah
        je      1f
        cmpb    $0x43, %ah
        je      1f
        cmpb    $0x4e, %ah
        je      1f
        cmpb    $0x4f, %ah
        je      1f
        cmpb    $0x56, %ah
        je      1f
        cmpb    $0x6c, %ah
        je      1f
to_dos:
        ljmpw   *%cs:roattr_old21

1:      cmpb    $0, %cs:roattr_busy
        jne     to_dos
        movb    $1, %cs:roattr_busy
        movw    %ax, %cs:roattr_frame+0
        movw    %bx, %cs:roattr_frame+2
        movw    %cx, %cs:roattr_frame+4
        movw    %dx, %cs:roattr_frame+6
        movw    %si, %cs:roattr_frame+8
        movw    %di, %cs:roattr_frame+10
        movw    %ds, %cs:roattr_frame+12
        movw    %es, %cs:roattr_frame+14
        to_own_stack roattr_stack_top
        pushal
        pushw   %fs
        pushw   %gs
        segments_ours
        sti
        calll   roattr_request
        cli
        popw    %gs
        popw    %fs
        popal
        to_callers_stack
        movw    %cs:roattr_frame+0, %ax
        movw    %cs:roattr_frame+2, %bx
        movw    %cs:roattr_frame+4, %cx
        movw    %cs:roattr_frame+6, %dx
        movw    %cs:roattr_frame+8, %si
        movw    %cs:roattr_frame+10, %di
        movw    %cs:roattr_frame+14, %es
        movw    %cs:roattr_frame+12, %ds
        pushw   %bp
        movw    %sp, %bp                // the caller's FLAGS at 6(%bp), above IP and CS
        testb   $1, %cs:roattr_frame+16
        jz      2f
        orw     $1, 6(%bp)
        jmp     3f
2:      andw    $0xfffe, 6(%bp)
3:      popw    %bp
        movb    $0, %cs:roattr_busy
        iretw

        handler_stack roattr_stack_top, 1024
