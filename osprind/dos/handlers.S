// OSPRIND.COM's interrupt handlers.
        .code16
        .text

// INT 24h: a critical error (write-protected or unready disk, general failure) fails the
// DOS call that met it instead of asking "Abort, Retry, Fail?"; the error code (low byte of
// DI) is kept, plus one, for the call's caller.
        .globl osprind_critical_handler
osprind_critical_handler:
        pushw   %ds
        pushw   %cs
        popw    %ds
        movw    %di, %ax
        incb    %al
        movb    %al, osprind_critical_error
        popw    %ds
        movb    $3, %al                 // fail the call
        iret

// INT 23h: Ctrl+C or Ctrl+Break ends the run with exit code 255, at once, except while the
// named file is gone and File.Tmp not yet renamed; then it is noted and ends the run after.
        .globl osprind_break_handler
osprind_break_handler:
        pushw   %ds
        pushw   %cs
        popw    %ds
        cmpb    $0, osprind_break_held
        je      1f
        movb    $1, osprind_break_pending
        popw    %ds
        iret
1:      movw    $0x4cff, %ax
        int     $0x21

        .bss
        .globl osprind_critical_error, osprind_break_held, osprind_break_pending
osprind_critical_error: .skip 1
osprind_break_held:     .skip 1
osprind_break_pending:  .skip 1
