// Start-up of the 32-bit program and its interrupt entries. The stub enters _start with
// interrupts off, CS/DS/ES/FS/SS based at the program's first byte and GS at its thread
// block; it fills the second half of the header below before it does, the selectors and the
// interrupt controllers' vectors included. Under a DPMI host the IDT is the host's: the same
// entries take the CPU's exceptions from it (INT 31h 0203h), and no hardware interrupt.
#include "header_layout.h"

        .code32

        DPMI_EXCEPTIONS = 0x12          // the CPU's exceptions that fatal.cpp names

        .section .dosrt_header, "aw"
        .globl dosrt_header
dosrt_header:
        .long   DOSRT_MAGIC
        .long   _start
        .long   __bss_end               // the memory the program needs
        .long   dosrt_idt
        .long   __thread_pointer
        .long   __stack_top
        .skip   H_STUB_PART             // filled by the stub

        .text
        .globl _start
_start:
        cld
        movl    $__image_end, %edi      // .bss, the thread block and the stack
        movl    $__bss_end, %ecx
        subl    %edi, %ecx
        xorl    %eax, %eax
        rep stosb
        movl    $__thread_pointer, __thread_pointer
        movw    dosrt_header + H_CODE_SEL, %dx
        xorl    %ecx, %ecx              // the IDT: one interrupt gate per entry below
1:      leal    interrupt_entries(,%ecx,8), %eax
        movw    %ax, dosrt_idt(,%ecx,8)
        movw    %dx, dosrt_idt + 2(,%ecx,8)
        movw    $0x8e00, dosrt_idt + 4(,%ecx,8)
        shrl    $16, %eax
        movw    %ax, dosrt_idt + 6(,%ecx,8)
        incl    %ecx
        cmpl    $IDT_VECTORS, %ecx
        jb      1b
        cmpb    $HOST_DPMI, dosrt_header + H_HOST
        jne     3f
        xorl    %ebx, %ebx
2:      leal    interrupt_entries(,%ebx,8), %edx
        movzwl  dosrt_header + H_CODE_SEL, %ecx
        movl    $0x0203, %eax           // one the host refuses stays the host's: it ends the program
        int     $0x31
        incl    %ebx
        cmpl    $DPMI_EXCEPTIONS, %ebx
        jb      2b
3:      sti
        call    dosrt_start             // never returns

// Far-calls the stub's thunk for the call block that the caller filled, interrupts off.
        .globl dosrt_call_thunk
dosrt_call_thunk:
        pushal
        lcall   *dosrt_header + H_THUNK
        popal
        ret

// Each entry pushes its vector as one byte (PUSH imm8, so that every entry fits in 8 bytes).
// The interrupt controllers' vectors come from the header. Where the master's are the CPU's
// exceptions 8-15 too, the PIC's in-service register tells which it is; such a vector 0Fh that
// the PIC does not claim is a spurious IRQ 7.
        .balign 8
interrupt_entries:
        vector = 0
        .rept   IDT_VECTORS
        .balign 8
        .byte   0x6a, vector            // pushl $vector, sign-extended
        jmp     interrupt_common
        vector = vector + 1
        .endr

interrupt_common:
        pushal
        pushl   %ds
        pushl   %es
        movw    %cs:dosrt_header + H_DATA_SEL, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        movzbl  40(%esp), %ebx          // the vector
        cmpb    $HOST_DPMI, dosrt_header + H_HOST
        je      dpmi_exception
        movzbl  dosrt_header + H_SLAVE_BASE, %eax
        negl    %eax
        addl    %ebx, %eax              // the slave's IRQ 8-15 come as INT 70h-77h in real mode
        cmpl    $8, %eax
        jb      slave
        movzbl  dosrt_header + H_MASTER_BASE, %eax
        negl    %eax
        addl    %ebx, %eax
        cmpl    $8, %eax
        jae     exception
        cmpl    $32, %ebx               // no exception shares this vector
        jae     master
        movl    %eax, %ecx
        movb    $0x0b, %al              // OCW3: read the in-service register
        outb    %al, $0x20
        inb     $0x20, %al
        shrb    %cl, %al
        testb   $1, %al
        movl    %ecx, %eax              // the IRQ again; the flags stay
        jz      1f
master: addl    $8, %eax                // the master's IRQ 0-7 come as INT 08h-0Fh
        jmp     reflect
1:      cmpl    $7, %eax
        je      done
exception:
        xorl    %edx, %edx              // which exceptions push an error code
        cmpl    $32, %ebx
        jae     1f
        movl    $0x27d00, %eax
        btl     %ebx, %eax
        adcl    $0, %edx
1:      movl    44(%esp,%edx,4), %eax   // the faulting address
        movl    $dosrt_fault_stack_top, %esp
        pushl   %eax
        pushl   %ebx
        call    dosrt_cpu_exception     // never returns
// A DPMI host calls the handler with a far return to it, the error code and the faulting
// CS:EIP, EFLAGS and SS:ESP: the program goes on at dpmi_fault on the fault stack once the
// host has taken it back.
dpmi_exception:
        movl    56(%esp), %eax
        movl    %eax, fault_address
        movl    %ebx, fault_vector
        movl    $dpmi_fault, 56(%esp)
        movzwl  dosrt_header + H_CODE_SEL, %eax
        movl    %eax, 60(%esp)
        andl    $~0x100, 64(%esp)       // no single-step into the report
        movl    $dosrt_fault_stack_top, 68(%esp)
        movzwl  dosrt_header + H_DATA_SEL, %eax
        movl    %eax, 72(%esp)
        popl    %es
        popl    %ds
        popal
        addl    $4, %esp
        lret
dpmi_fault:
        movw    %cs:dosrt_header + H_DATA_SEL, %ax
        movw    %ax, %ds
        movw    %ax, %es
        pushl   fault_address
        pushl   fault_vector
        call    dosrt_cpu_exception     // never returns
slave:  addl    $0x70, %eax
reflect:
        pushl   %eax
        call    dosrt_reflect_interrupt
        addl    $4, %esp
done:   popl    %es
        popl    %ds
        popal
        addl    $4, %esp
        iret

        .bss
        .balign 4
fault_vector:
        .skip   4
fault_address:
        .skip   4
        .balign 8
        .globl dosrt_idt
dosrt_idt:
        .skip   IDT_VECTORS * 8
        .balign 16
        .skip   4096
dosrt_fault_stack_top:

        .section .note.GNU-stack, "", @progbits
