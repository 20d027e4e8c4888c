// FAILCALL's INT 21h handler. The file functions (39h to 47h, 4Eh, 4Fh, 56h, 57h, 5Ah to 5Ch,
// 68h, 6Ch) and 59h run failcall_request on FAILCALL's own stack, with DS = ES = CS and the
// caller's registers in com_hook_frame; the caller gets back the frame's registers and its
// carry as CF.
// Every other call goes straight to DOS (the handler found at installation), as do calls made
// while FAILCALL is at work.
#include "com_int21_hook.inc"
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
        ljmpw   *%cs:com_hook_old21

1:      cmpb    $0, %cs:com_hook_busy
        jne     to_dos
        int21_hook_call com_hook_frame, com_hook_busy, failcall_stack_top, failcall_request

        handler_stack failcall_stack_top, 1024
