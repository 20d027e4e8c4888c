// ROATTR's INT 21h handler. The functions that a read-only attribute concerns (3Ch create,
// 3Dh open, 41h delete, 43h attributes, 4Eh and 4Fh find, 56h rename, 6Ch extended open) run
// roattr_request on ROATTR's own stack, with DS = ES = CS and the caller's registers in
// com_hook_frame; the caller gets back the frame's registers and its carry as CF. Every other call goes straight to DOS
// (the handler found at installation), as do calls made while ROATTR is at work.
#include "com_int21_hook.inc"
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
        ljmpw   *%cs:com_hook_old21

1:      cmpb    $0, %cs:com_hook_busy
        jne     to_dos
        int21_hook_call com_hook_frame, com_hook_busy, roattr_stack_top, roattr_request

        handler_stack roattr_stack_top, 1024
