// VECTORS.COM: prints what a program of ours must give back as it ends, however it ends:
// "1B ssss:oooo 23 ssss:oooo 24 ssss:oooo BREAK b", the three vectors and the BREAK state.
// VECTORS.COM ON turns BREAK on first, so that a program that leaves it off is seen.
        .code16
        .text
        .globl start
start:
        cld
        cmpb    $0, 0x80                // a command tail
        je      2f
        movw    $0x3301, %ax
        movb    $1, %dl
        int     $0x21
2:
        movw    $line, %di
        movw    $numbers, %si
1:      lodsb                           // the vector's number, then its handler
        call    put_byte
        movb    $' ', %al
        stosb
        pushw   %es
        movb    $0x35, %ah
        int     $0x21
        movw    %es, %dx
        popw    %es
        movw    %dx, %ax
        call    put_word
        movb    $':', %al
        stosb
        movw    %bx, %ax
        call    put_word
        movb    $' ', %al
        stosb
        cmpw    $numbers_end, %si
        jb      1b
        movl    $0x41455242, %eax       // "BREAK "
        stosl
        movw    $0x204b, %ax
        stosw
        movw    $0x3300, %ax
        int     $0x21
        movb    %dl, %al
        addb    $'0', %al
        stosb
        movl    $0x240a0d, %eax         // CR LF $
        stosl
        movb    $0x09, %ah
        movw    $line, %dx
        int     $0x21
        movw    $0x4c00, %ax
        int     $0x21

put_word:
        pushw   %ax
        movb    %ah, %al
        call    put_byte
        popw    %ax
put_byte:
        pushw   %ax
        shrb    $4, %al
        call    put_digit
        popw    %ax
put_digit:
        andb    $0x0f, %al
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     1f
        addb    $'A' - '9' - 1, %al
1:      stosb
        ret

numbers:
        .byte   0x1b, 0x23, 0x24
numbers_end:
line:   .skip   64
