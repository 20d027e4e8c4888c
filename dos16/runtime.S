// The memory functions that GCC calls in freestanding code, with the string instructions of
// the 386 (ES = DS, the direction flag clear). 32-bit cdecl, as g++ -m16 calls them.
        .code16
        .text

        .globl memcpy
memcpy:
        pushl   %esi
        pushl   %edi
        movl    12(%esp), %edi
        movl    16(%esp), %esi
        movl    20(%esp), %ecx
        movl    %edi, %eax
        addr32 rep movsb
        popl    %edi
        popl    %esi
        retl

        .globl memmove
memmove:
        pushl   %esi
        pushl   %edi
        movl    12(%esp), %edi
        movl    16(%esp), %esi
        movl    20(%esp), %ecx
        movl    %edi, %eax
        cmpl    %esi, %edi
        jbe     1f
        leal    -1(%esi,%ecx), %esi     // overlapping with the source before: copy backwards
        leal    -1(%edi,%ecx), %edi
        std
        addr32 rep movsb
        cld
        jmp     2f
1:      addr32 rep movsb
2:      popl    %edi
        popl    %esi
        retl

        .globl memset
memset:
        pushl   %edi
        movl    8(%esp), %edi
        movl    12(%esp), %eax
        movl    16(%esp), %ecx
        movl    %edi, %edx
        addr32 rep stosb
        movl    %edx, %eax
        popl    %edi
        retl

        .globl memchr
memchr:
        pushl   %edi
        movl    8(%esp), %edi
        movl    12(%esp), %eax
        movl    16(%esp), %ecx
        jecxz   1f
        addr32 repne scasb
        jne     1f
        leal    -1(%edi), %eax
        popl    %edi
        retl
1:      xorl    %eax, %eax
        popl    %edi
        retl

        .globl memcmp
memcmp:
        pushl   %esi
        pushl   %edi
        movl    12(%esp), %esi
        movl    16(%esp), %edi
        movl    20(%esp), %ecx
        xorl    %eax, %eax
        jecxz   1f
        addr32 repe cmpsb
        je      1f
        movzbl  -1(%esi), %eax
        movzbl  -1(%edi), %ecx
        subl    %ecx, %eax
1:      popl    %edi
        popl    %esi
        retl

        .globl strlen
strlen:
        pushl   %edi
        movl    8(%esp), %edi
        movl    %edi, %edx
        xorl    %eax, %eax
        movl    $-1, %ecx
        addr32 repne scasb
        leal    -1(%edi), %eax
        subl    %edx, %eax
        popl    %edi
        retl
