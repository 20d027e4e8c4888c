// Start-up of the 32-bit program and its interrupt entries. The stub enters _start with
// interrupts off, CS/DS/ES/FS/SS based at the program's first byte and GS at its thread
// block; it fills the second half of the header below before it does.
        .code32

        SEL_DATA32 = 0x10
        VECTORS = 0x78                  // the CPU's exceptions and both PICs' vectors

        .section .dosrt_header, "aw"
        .globl dosrt_header
dosrt_header:
        .ascii  "DRT1"
        .long   _start
        .long   __bss_end               // the memory the program needs
        .long   dosrt_idt
        .long   __thread_pointer
        .long   __stack_top
        .skip   32                      // filled by the stub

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
        xorl    %ecx, %ecx              // the IDT: one interrupt gate per entry below
1:      leal    interrupt_entries(,%ecx,8), %eax
        movw    %ax, dosrt_idt(,%ecx,8)
        movw    $0x08, dosrt_idt + 2(,%ecx,8)
        movw    $0x8e00, dosrt_idt + 4(,%ecx,8)
        shrl    $16, %eax
        movw    %ax, dosrt_idt + 6(,%ecx,8)
        incl    %ecx
        cmpl    $VECTORS, %ecx
        jb      1b
        sti
        call    dosrt_start             // never returns

// Far-calls the stub's thunk for the call block that the caller filled, interrupts off.
        .globl dosrt_call_thunk
dosrt_call_thunk:
        pushal
        lcall   *dosrt_header + 36
        popal
        ret

// Each entry pushes its vector. Vectors 08h-0Fh are the master PIC's interrupts and the
// CPU's exceptions 8-15 at once: the PIC's in-service register tells which it is. A vector
// 0Fh that the PIC does not claim is a spurious IRQ 7.
        .balign 8
interrupt_entries:
        vector = 0
        .rept   VECTORS
        .balign 8
        pushl   $vector
        jmp     interrupt_common
        vector = vector + 1
        .endr

interrupt_common:
        pushal
        pushl   %ds
        pushl   %es
        movw    $SEL_DATA32, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        movl    40(%esp), %ebx          // the vector
        cmpl    $0x70, %ebx
        jae     reflect
        cmpl    $8, %ebx
        jb      exception
        cmpl    $16, %ebx
        jae     exception
        movb    $0x0b, %al              // OCW3: read the in-service register
        outb    %al, $0x20
        inb     $0x20, %al
        movl    %ebx, %ecx
        subl    $8, %ecx
        shrb    %cl, %al
        testb   $1, %al
        jnz     reflect
        cmpl    $15, %ebx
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
reflect:
        pushl   %ebx
        call    dosrt_reflect_interrupt
        addl    $4, %esp
done:   popl    %es
        popl    %ds
        popal
        addl    $4, %esp
        iret

        .bss
        .balign 8
        .globl dosrt_idt
dosrt_idt:
        .skip   VECTORS * 8
        .balign 16
        .skip   4096
dosrt_fault_stack_top:

        .section .note.GNU-stack, "", @progbits
