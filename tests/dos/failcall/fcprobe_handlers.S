// FCPROBE's INT 24h and INT 23h handlers: a critical error fails the call, its code kept plus
// one; a Ctrl+Break is counted and the program goes on.
        .code16
        .text

        .globl fcprobe_critical_handler
fcprobe_critical_handler:
        pushw   %ds
        pushw   %cs
        popw    %ds
        movw    %di, %ax
        incb    %al
        movb    %al, fcprobe_critical_code
        popw    %ds
        movb    $3, %al                 // fail the call
        iret

        .globl fcprobe_break_handler
fcprobe_break_handler:
        pushw   %ds
        pushw   %cs
        popw    %ds
        incb    fcprobe_breaks
        popw    %ds
        iret

        .bss
        .globl fcprobe_critical_code, fcprobe_breaks
fcprobe_critical_code:  .skip 1
fcprobe_breaks:         .skip 1
