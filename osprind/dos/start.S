// Start-up of OSPRIND.COM and its interrupt handlers. DOS loads a .COM at offset 100h with
// CS = DS = ES = SS and does not clear the memory beyond the image.
        .code16

        .section .text.start, "ax"
        .globl _start
_start:
        cld
        movzwl  %sp, %esp               // the C++ code addresses the stack through ESP
        cmpw    $__stack_floor, %sp
        jb      out_of_memory
        movw    $__bss_start, %di       // .bss is not cleared by DOS
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        movw    $0x80, %si              // the command tail: a length byte, the text, a CR
        movw    $osprind_psp_tail, %di
        movw    $128, %cx
        rep movsb
        calll   osprind_main            // returns the exit code in AL
        movb    $0x4c, %ah
        int     $0x21

out_of_memory:
        movw    $no_memory_text, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4c08, %ax            // DOS error 8: insufficient memory
        int     $0x21

        .section .rodata
no_memory_text:
        .ascii  "Not enough memory\r\n$"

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
        .globl osprind_psp_tail, osprind_critical_error, osprind_break_held
        .globl osprind_break_pending
osprind_psp_tail:       .skip 128
osprind_critical_error: .skip 1
osprind_break_held:     .skip 1
osprind_break_pending:  .skip 1
