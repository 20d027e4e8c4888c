// DPMI, for a DOS whose protected mode belongs to a DPMI host (Windows' and OS/2's DOS boxes,
// DOSEMU, CWSDPMI and its kin): the program runs as the host's 32-bit client. The host's
// entry point (INT 2Fh AX=1687h) switches once; from then on the host gives the descriptors,
// the memory (INT 31h 0501h) and every call to real mode (0300h, the transfer buffer holding
// what DOS reads and writes, since not every host translates INT 21h's pointers). Hardware
// interrupts stay the host's; the CPU's exceptions come to the program through 0203h, which
// start.S asks for. The program ends by INT 21h 4Ch in protected mode, which the host serves.
//
// The host's private data takes the top of the transfer buffer, as VCPI's page tables do, so
// that the program holds no more conventional memory than in the other modes. Calls into the
// host set 32-bit registers whole: a 32-bit client's are read in full even from 16-bit code.
#include "stub.inc"
        .code16
        .text

        TB_MIN = 0x8000                 // the transfer buffer left beside the host's data
        MEMORY_MAX = 0x800000           // as under VCPI, not all that a DOS box offers

        // The real-mode call structure of INT 31h 0300h.
        R_EDI = 0
        R_ESI = 4
        R_EBP = 8
        R_EBX = 16
        R_EDX = 20
        R_ECX = 24
        R_EAX = 28
        R_FLAGS = 32
        R_ES = 34
        R_DS = 36
        R_FS = 38
        R_GS = 40
        R_SP = 46
        R_SS = 48
        R_SIZE = 50

// Carry when no DPMI host answers; otherwise the host's entry point is noted, and zero is set
// when it takes 16-bit clients only.
        .globl dpmi_present
dpmi_present:
        pushw   %es
        movw    $0x1687, %ax
        int     $0x2f
        testw   %ax, %ax
        jnz     1f
        movw    %di, dpmi_entry
        movw    %es, dpmi_entry + 2
        movw    %si, dpmi_paragraphs
        popw    %es
        testb   $1, %bl                 // clears carry
        ret
1:      popw    %es
        stc
        ret

// From real mode, the program's file open and its header in the transfer buffer: enters
// protected mode as the host's client, loads the program and calls it. Never returns.
        .globl dpmi_run
dpmi_run:
        movzwl  dpmi_paragraphs, %eax
        shll    $4, %eax
        movl    tb_size, %edx
        subl    %eax, %edx
        cmpl    $TB_MIN, %edx
        jb      no_room
        movl    %edx, tb_size
        shrl    $4, %edx
        addw    tb_segment, %dx
        movw    psp_segment, %es
        movw    %es:0x2c, %ax
        movw    %ax, environment_segment
        movw    %dx, %es
        // INT 23h and 24h stay the stub's while the host takes the client and makes its own
        // file calls (DOS gives them back from the PSP as the program ends, whatever the host
        // puts back); INT 1Bh is DOS's again for it to find, and the stub's after the switch.
        call    unhook_int1b
        movw    $1, %ax                 // a 32-bit client
        lcall   *dpmi_entry
        jnc     in_protected_mode
        movw    $dpmi_refused_text, %dx
        jmp     fail
no_room:
        movw    $dpmi_room_text, %dx
        jmp     fail

// CS, DS and SS are the stub's segment now, ES the PSP.
in_protected_mode:
        movzwl  %bx, %ebx
        movzwl  %cx, %ecx
        movzwl  %dx, %edx
        movzwl  %si, %esi
        movzwl  %di, %edi
        movzwl  %bp, %ebp
        movw    %cs, code16_selector
        movw    %ds, data16_selector
        movw    %es, psp_selector
        cld
        // The host put a selector for the environment into the PSP; DOS, called in real
        // mode, and the program, which reads it, want the segment there until the end.
        movw    %es:0x2c, %ax
        movw    %ax, environment_selector
        movw    environment_segment, %ax
        movw    %ax, %es:0x2c
        call    hook_vectors_pm
        call    allocate_descriptors
        jc      no_descriptors
        call    allocate_memory
        jc      memory_refused
        call    set_descriptors
        jc      limit_refused
        movl    $dpmi_thunk, thunk_offset
        movw    code16_selector, %ax
        movw    %ax, thunk_selector
        call    fill_header
        movl    $0, load_offset
1:      movl    chunk_bytes, %ecx
        movl    load_offset, %edi
        call    move_up
        addl    %ecx, load_offset
        call    read_chunk_pm
        jc      unreadable
        cmpl    $0, chunk_bytes
        jne     1b
        movw    $0x3e00, %ax
        movw    file_handle, %bx
        call    dos_call
        movw    data_selector, %ax
        movw    thread_selector, %bx
        movzwl  code_selector, %esi
        movl    entry_stack, %ecx
        movl    entry_offset, %edx
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %ss
        movl    %ecx, %esp
        movw    %bx, %gs
        pushl   %esi
        pushl   %edx
        lretl

no_descriptors:
        movw    $dpmi_descriptors_text, %dx
        jmp     pm_fail
memory_refused:
        movw    $no_memory_text, %dx
        jmp     pm_fail
limit_refused:
        movw    $dpmi_limit_text, %dx
        jmp     pm_fail
unreadable:
        movw    $bad_file_text, %dx
// Says the line at DX through DOS and ends with exit code 1, what was taken given back.
pm_fail:
        movw    $0x0900, %ax
        call    dos_call
        call    release
        movw    $0x4c01, %ax
        int     $0x21

// The program's code, data and thread descriptors; carry when the host has none to give.
allocate_descriptors:
        xorw    %ax, %ax
        movw    $3, %cx
        int     $0x31
        jc      1f
        movw    %ax, code_selector
        movw    %ax, %dx
        movw    $0x0003, %ax            // the step from one selector to the next
        int     $0x31
        addw    %ax, %dx
        movw    %dx, data_selector
        addw    %ax, %dx
        movw    %dx, thread_selector
        movb    $1, descriptors_taken
        clc
1:      ret

// The program's memory: its own and some for the heap at least, the largest block the host
// has at most, up to MEMORY_MAX. Carry when that is too little or the host refuses.
allocate_memory:
        movl    __transfer_buffer + H_MEMORY, %eax
        addl    $HEAP_MIN, %eax
        movl    %eax, memory_needed
        pushw   %es
        pushw   %ds
        popw    %es
        movl    $free_info, %edi
        movw    $0x0500, %ax
        int     $0x31
        popw    %es
        jc      2f
        movl    free_info, %eax         // the largest free block, in bytes
        cmpl    $MEMORY_MAX, %eax
        jbe     1f
        movl    $MEMORY_MAX, %eax
1:      andl    $~0xfff, %eax
        cmpl    memory_needed, %eax
        jb      2f
        movl    %eax, memory_size
        movw    %ax, %cx
        shrl    $16, %eax
        movw    %ax, %bx
        movw    $0x0501, %ax
        int     $0x31
        jc      2f
        movw    %si, memory_handle + 2
        movw    %di, memory_handle
        movb    $1, memory_taken
        movw    %bx, memory_base + 2
        movw    %cx, memory_base
        clc
        ret
2:      stc
        ret

// Code and data at the program's block, the thread block for GS, each 32-bit and reaching
// the whole address space: the program reaches DOS's memory below 1 MiB through its own
// segments. Carry when the host refuses (some hosts keep a segment from their own memory).
set_descriptors:
        movw    %cs, %si
        andw    $3, %si                 // the client's privilege level, which the descriptors take
        shlw    $5, %si
        movw    code_selector, %bx
        movl    memory_base, %eax
        movw    $0x9a, %cx              // present, code, readable
        call    set_descriptor
        jc      1f
        movw    data_selector, %bx
        movl    memory_base, %eax
        movw    $0x92, %cx              // present, data, writable
        call    set_descriptor
        jc      1f
        movw    thread_selector, %bx
        movl    memory_base, %eax
        addl    __transfer_buffer + H_THREAD, %eax
        movw    $0x92, %cx
        call    set_descriptor
1:      ret

// Descriptor BX: base EAX, 4 GiB, page-granular and 32-bit, the access byte CL with the DPL SI.
set_descriptor:
        pushl   %eax
        orw     %si, %cx
        orw     $0xc000, %cx
        movw    $0x0009, %ax
        int     $0x31
        popl    %edx
        jc      1f
        movl    %edx, %ecx
        shrl    $16, %ecx
        movw    $0x0007, %ax
        int     $0x31
        jc      1f
        movw    $0xffff, %cx
        movw    $0xffff, %dx
        movw    $0x0008, %ax
        int     $0x31
1:      ret

// Moves ECX bytes from the transfer buffer to EDI bytes into the program's memory. Keeps ECX.
move_up:
        pushw   %es
        pushl   %ecx
        movw    data_selector, %es
        movl    $__transfer_buffer, %esi
        addr32 rep movsb
        popl    %ecx
        popw    %es
        ret

// Reads the next chunk of the program into the transfer buffer: chunk_bytes, 0 at the end;
// carry on error.
read_chunk_pm:
        movw    $0x3f00, %ax
        movw    file_handle, %bx
        movw    $CHUNK, %cx
        xorw    %dx, %dx
        movw    tb_segment, %si
        call    dos_call_ds
        movzwl  %ax, %eax
        movl    %eax, chunk_bytes
        ret

// As hook_vectors does in real mode, through the host, before the first file call in
// protected mode; BREAK is off since then. Each real-mode vector is kept as the host left it
// (DOS's own where it is still the stub's handler) and given back at the end.
hook_vectors_pm:
        movb    $1, break_saved
        movw    $old_vectors_rm, %di
        movw    $hooked_vectors, %si
1:      movzbw  (%si), %bx
        movw    $0x0200, %ax
        int     $0x31
        cmpw    rm_far + 2, %cx
        jne     2f
        cmpw    2(%si), %dx
        jne     2f
        movw    4(%si), %bx             // still the stub's: DOS's, from before
        movw    (%bx), %dx
        movw    2(%bx), %cx
2:      movw    %dx, (%di)
        movw    %cx, 2(%di)
        movzbw  (%si), %bx
        movw    2(%si), %dx
        call    set_rm_vector
        incb    vectors_hooked_pm
        addw    $6, %si
        addw    $4, %di
        cmpw    $hooked_vectors_end, %si
        jb      1b
        ret

// The real-mode vector BL to the stub's segment at DX.
set_rm_vector:
        movw    rm_far + 2, %cx
        movw    $0x0201, %ax
        int     $0x31
        ret

// Gives back, as far as it was taken: the vectors, BREAK, the memory, the descriptors.
release:
        movw    psp_selector, %es
        movw    environment_selector, %ax
        movw    %ax, %es:0x2c
        xorw    %ax, %ax
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %gs
        movzbw  vectors_hooked_pm, %ax  // the last one set first
        shlw    $2, %ax
        movw    %ax, %di
        jmp     6f
5:      subw    $4, %di
        movw    %di, %bx                // the entry of hooked_vectors: 6 bytes to each 4
        shrw    $1, %bx
        addw    %di, %bx
        movzbw  hooked_vectors(%bx), %bx
        movw    old_vectors_rm(%di), %dx
        movw    old_vectors_rm + 2(%di), %cx
        movw    $0x0201, %ax
        int     $0x31
6:      testw   %di, %di
        jnz     5b
        cmpb    $0, break_saved
        je      2f
        movw    $0x3301, %ax
        movzbw  old_break, %dx
        call    dos_call
2:      cmpb    $0, memory_taken
        je      3f
        movw    memory_handle + 2, %si
        movw    memory_handle, %di
        movw    $0x0502, %ax
        int     $0x31
3:      cmpb    $0, descriptors_taken
        je      4f
        movw    code_selector, %bx
        call    free_descriptor
        movw    data_selector, %bx
        call    free_descriptor
        movw    thread_selector, %bx
        call    free_descriptor
4:      movb    $0, vectors_hooked_pm
        movb    $0, break_saved
        movb    $0, memory_taken
        movb    $0, descriptors_taken
        ret

free_descriptor:
        movw    $0x0001, %ax
        int     $0x31
        ret

// INT 21h in real mode through the host with AX, BX, CX and DX, DS the stub's segment (SI for
// dos_call_ds); AX, BX, CX, DX and the carry come back.
dos_call:
        movw    rm_far + 2, %si
dos_call_ds:
        movzwl  %ax, %eax
        movl    %eax, rm_call + R_EAX
        movzwl  %bx, %ebx
        movl    %ebx, rm_call + R_EBX
        movzwl  %cx, %ecx
        movl    %ecx, rm_call + R_ECX
        movzwl  %dx, %edx
        movl    %edx, rm_call + R_EDX
        xorl    %eax, %eax
        movl    %eax, rm_call + R_ESI
        movl    %eax, rm_call + R_EDI
        movl    %eax, rm_call + R_EBP
        movw    %si, rm_call + R_DS
        movw    %ax, rm_call + R_ES
        movb    $0x21, %bl
        call    simulate_interrupt
        movl    rm_call + R_EAX, %eax
        movl    rm_call + R_EBX, %ebx
        movl    rm_call + R_ECX, %ecx
        movl    rm_call + R_EDX, %edx
        btw     $0, rm_call + R_FLAGS
        ret

// The real-mode interrupt BL with the registers in rm_call, on the host's real-mode stack;
// carry in the call's flags when the host could not make it.
simulate_interrupt:
        xorl    %eax, %eax
        movw    %ax, rm_call + R_FS
        movw    %ax, rm_call + R_GS
        movw    %ax, rm_call + R_SP
        movw    %ax, rm_call + R_SS
        movw    $0x0202, rm_call + R_FLAGS
        pushw   %es
        pushw   %ds
        popw    %es
        movl    $rm_call, %edi
        xorl    %ecx, %ecx
        xorb    %bh, %bh
        movw    $0x0300, %ax
        int     $0x31
        popw    %es
        jnc     1f
        orw     $1, rm_call + R_FLAGS
1:      ret

// The program's calls to real mode, as the raw switch's thunk takes them (see stub.S): a
// 32-bit far call with the call block filled, back by a 32-bit far return, flags clear.
dpmi_thunk:
        pushw   %ds
        pushw   %es
        movw    %cs:data16_selector, %ds
        cmpb    $1, call_block + B_FUNC
        je      program_end
        movl    call_block + B_EAX, %eax
        movl    %eax, rm_call + R_EAX
        movl    call_block + B_EBX, %eax
        movl    %eax, rm_call + R_EBX
        movl    call_block + B_ECX, %eax
        movl    %eax, rm_call + R_ECX
        movl    call_block + B_EDX, %eax
        movl    %eax, rm_call + R_EDX
        movl    call_block + B_ESI, %eax
        movl    %eax, rm_call + R_ESI
        movl    call_block + B_EDI, %eax
        movl    %eax, rm_call + R_EDI
        movl    call_block + B_EBP, %eax
        movl    %eax, rm_call + R_EBP
        movw    call_block + B_DS, %ax
        movw    %ax, rm_call + R_DS
        movw    call_block + B_ES, %ax
        movw    %ax, rm_call + R_ES
        movb    call_block + B_VECTOR, %bl
        call    simulate_interrupt
        movl    rm_call + R_EAX, %eax
        movl    %eax, call_block + B_EAX
        movl    rm_call + R_EBX, %eax
        movl    %eax, call_block + B_EBX
        movl    rm_call + R_ECX, %eax
        movl    %eax, call_block + B_ECX
        movl    rm_call + R_EDX, %eax
        movl    %eax, call_block + B_EDX
        movl    rm_call + R_ESI, %eax
        movl    %eax, call_block + B_ESI
        movl    rm_call + R_EDI, %eax
        movl    %eax, call_block + B_EDI
        movl    rm_call + R_EBP, %eax
        movl    %eax, call_block + B_EBP
        movw    rm_call + R_DS, %ax
        movw    %ax, call_block + B_DS
        movw    rm_call + R_ES, %ax
        movw    %ax, call_block + B_ES
        movw    rm_call + R_FLAGS, %ax
        movw    %ax, call_block + B_FLAGS
        popw    %es
        popw    %ds
        pushl   $0
        popfl
        lretl

// The end of the program: off its stack, whose memory goes back, onto the stub's.
program_end:
        movw    %ds, %ax
        movw    %ax, %ss
        movl    $__rm_stack_top, %esp
        call    release
        movb    call_block + B_EXIT, %al
        movb    $0x4c, %ah
        int     $0x21

        .section .rodata
hooked_vectors:                         // each vector, the stub's handler, DOS's from before
        .word   0x1b, int1b_handler, old_int1b
        .word   0x23, int23_handler, old_int23
        .word   0x24, int24_handler, old_int24
hooked_vectors_end:
dpmi_refused_text:
        .ascii  "The DPMI host refused this program as its client.\r\n$"
dpmi_room_text:
        .ascii  "The DPMI host wants more conventional memory than this program can give it.\r\n$"
dpmi_descriptors_text:
        .ascii  "The DPMI host has no descriptors left for this program.\r\n$"
dpmi_limit_text:
        .ascii  "The DPMI host does not let this program reach DOS's memory: run it in plain "
        .ascii  "DOS, under EMM386 or in a DOS box of Windows 3.x or 9x.\r\n$"

        .data
        .balign 4
dpmi_entry:     .long 0
memory_handle:  .long 0
load_offset:    .long 0
old_vectors_rm: .skip 12               // INT 1Bh, 23h and 24h as the host left them
free_info:      .skip 48                // what 0500h tells of the host's memory
rm_call:        .skip R_SIZE
dpmi_paragraphs:        .word 0
code16_selector:        .word 0
data16_selector:        .word 0
psp_selector:           .word 0
environment_segment:    .word 0
environment_selector:   .word 0
descriptors_taken:      .byte 0
memory_taken:           .byte 0
vectors_hooked_pm:      .byte 0         // how many of them
break_saved:            .byte 0
