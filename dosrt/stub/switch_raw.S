// The raw switch between real and protected mode, for a DOS that leaves the CPU in real mode:
// CR0's PE bit, with the stub's GDT and the program's IDT. Both ways are entered with
// interrupts off and DX the place to go on at: to_protected from real mode lands at
// SEL_CODE16:DX, to_real from protected mode lands at DX in the stub's segment with
// CS = DS = SS and SP = rm_stack, the real-mode vectors back in place.
#include "stub.inc"
        .code16
        .text

        .globl raw_to_protected
raw_to_protected:
        lgdtl   gdtr
        lidtl   pm_idtr
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmp    $SEL_CODE16, $1f
1:      jmp     *%dx

        .globl raw_to_real
raw_to_real:
        movw    $SEL_DATA16, %ax        // 64 KiB limits in every segment before real mode
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %gs
        movw    %ax, %ss
        movl    $__rm_stack_top, %esp
        movw    %dx, rm_target
        movl    %cr0, %eax
        andb    $0xfe, %al
        movl    %eax, %cr0
        ljmp    *rm_far
in_real_mode:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movzwl  rm_stack, %esp
        lidtl   rm_idtr
        jmp     *rm_target

        .data
        .balign 4
rm_idtr:
        .word   0x3ff
        .long   0
        .balign 4
        .globl rm_far
rm_far: .word   in_real_mode, 0         // the segment is filled at start
rm_target:
        .word   0
