// The __atomic helpers that g++ -march=i386 calls for what the 386 has no instruction for
// (XADD, CMPXCHG). One thread, and no interrupt handler of the program touches C++ data, so
// plain loads and stores are atomic enough. cdecl; the memory order arguments are ignored.
        .text
        .globl __atomic_fetch_add_4, __atomic_add_fetch_4
        .globl __atomic_fetch_sub_4, __atomic_sub_fetch_4
        .globl __atomic_exchange_4, __atomic_compare_exchange_4

__atomic_fetch_add_4:
        movl    4(%esp), %edx
        movl    (%edx), %eax
        movl    8(%esp), %ecx
        addl    %eax, %ecx
        movl    %ecx, (%edx)
        ret

__atomic_add_fetch_4:
        movl    4(%esp), %edx
        movl    8(%esp), %eax
        addl    (%edx), %eax
        movl    %eax, (%edx)
        ret

__atomic_fetch_sub_4:
        movl    4(%esp), %edx
        movl    (%edx), %eax
        movl    %eax, %ecx
        subl    8(%esp), %ecx
        movl    %ecx, (%edx)
        ret

__atomic_sub_fetch_4:
        movl    4(%esp), %edx
        movl    (%edx), %eax
        subl    8(%esp), %eax
        movl    %eax, (%edx)
        ret

__atomic_exchange_4:
        movl    4(%esp), %edx
        movl    (%edx), %eax
        movl    8(%esp), %ecx
        movl    %ecx, (%edx)
        ret

// bool (int* object, int* expected, int desired, bool weak, int, int)
__atomic_compare_exchange_4:
        pushl   %ebx
        movl    8(%esp), %edx
        movl    12(%esp), %ecx
        movl    (%edx), %eax
        cmpl    (%ecx), %eax
        jne     1f
        movl    16(%esp), %ebx
        movl    %ebx, (%edx)
        movl    $1, %eax
        popl    %ebx
        ret
1:      movl    %eax, (%ecx)
        xorl    %eax, %eax
        popl    %ebx
        ret

        .section .note.GNU-stack, "", @progbits
