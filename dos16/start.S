// Start-up of a .COM program (OSPRIND.COM, the DOS test tools): DOS loads a .COM at offset 100h
// with CS = DS = ES = SS and does not clear the memory beyond the image. com_main gets the
// command tail in com_psp_tail and returns the exit code.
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
        movw    $com_psp_tail, %di
        movw    $128, %cx
        rep movsb
        calll   com_main                // returns the exit code in AL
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

        .bss
        .globl com_psp_tail
com_psp_tail:   .skip 128
