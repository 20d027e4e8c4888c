// The real-mode part of a DOS program of ours: it checks the PC, loads the 32-bit program that
// follows it in the .EXE into extended memory, switches to protected mode and calls it. While
// the program runs, the stub serves its calls to real mode (BIOS and DOS interrupts, the
// hardware interrupts it reflects) and finally ends it in real mode.
//
// The memory host is chosen once, at start (choose_host): a DPMI host where there is one, the
// raw switch with XMS or the BIOS's extended memory on a DOS in real mode, VCPI on one in
// virtual 8086 mode. Each lives in a file of its own; from then on this file only calls
// through the words it set. A DPMI host does the rest itself (dpmi_run), as its client.
#include "stub.inc"
        .code16

        .section .text.start, "ax"
        .globl stub_start
stub_start:
        cld
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %es, psp_segment
        movw    %ax, rm_far + 2

        // A 386: the 8086 keeps the top four flag bits set, the 286 in real mode clear.
        pushf
        popw    %ax
        movw    %ax, %cx
        andw    $0x0fff, %ax
        pushw   %ax
        popf
        pushf
        popw    %ax
        andw    $0xf000, %ax
        cmpw    $0xf000, %ax
        je      no_386
        orw     $0xf000, %cx
        pushw   %cx
        popf
        pushf
        popw    %ax
        testw   $0xf000, %ax
        jz      no_386

        movb    $0x30, %ah              // DOS 3.30 or later
        int     $0x21
        xchgb   %al, %ah
        cmpw    $0x031e, %ax
        jb      old_dos

        movw    %cs, %ax                // the linear addresses this segment and its parts have
        movzwl  %ax, %eax
        shll    $4, %eax
        movl    %eax, stub_linear
        movl    %eax, %ebx
        addl    $call_block, %ebx
        movl    %ebx, block_linear
        addl    $gdt, %eax
        movl    %eax, gdtr + 2
        movw    $__transfer_buffer, %ax
        shrw    $4, %ax
        movw    %cs, %bx
        addw    %bx, %ax
        movw    %ax, tb_segment

        call    hook_vectors            // before the first file call: none may wait for a person
        call    open_program
        call    read_chunk              // the first chunk holds the program's header
        jc      bad_file
        movw    tb_segment, %es
        cmpl    $DOSRT_MAGIC, %es:H_MAGIC
        jne     bad_file
        call    choose_host
        cmpb    $HOST_DPMI, host_kind
        je      dpmi_run
        call    get_memory
        call    build_gdt
        call    fill_header
        call    *host_a20_on
        jc      no_a20
        call    load_program
        movb    $0x3e, %ah
        movw    file_handle, %bx
        int     $0x21
        jmp     enter_program

no_386: movw    $no_386_text, %dx
        jmp     fail
old_dos:
        movw    $old_dos_text, %dx
        jmp     fail
in_v86: movw    $v86_text, %dx
        jmp     fail
no_vcpi:
        movw    $vcpi_text, %dx
        jmp     fail
dpmi_16_bit:
        movw    $dpmi_16_bit_text, %dx
        jmp     fail
bad_file:
        movw    $bad_file_text, %dx
        jmp     fail
no_memory:
        movw    $no_memory_text, %dx
        jmp     fail
no_a20: movw    $no_a20_text, %dx
        .globl fail
fail:   pushw   %cs
        popw    %ds
        movb    $0x09, %ah
        int     $0x21
        call    unhook_vectors
        call    *host_free
        movw    $0x4c01, %ax
        int     $0x21

// The one choice: a DPMI host that takes 32-bit clients first, since protected mode is then
// its own. PE already on means a memory manager runs DOS in virtual 8086 mode, where only its
// VCPI server lends protected mode; then XMS, else the BIOS's extended memory.
choose_host:
        call    dpmi_present
        jc      4f
        jz      dpmi_16_bit
        movb    $HOST_DPMI, host_kind
        ret
4:      call    xms_present
        setnc   xms_there
        smsw    %ax
        testb   $1, %al
        jnz     2f
        movw    $raw_to_protected, to_protected_mode
        movw    $raw_to_real, to_real_mode
        cmpb    $0, xms_there
        je      1f
        movb    $HOST_XMS, host_kind
        movw    $xms_get_memory, host_get_memory
        movw    $xms_move_up, host_move_up
        movw    $xms_a20_on, host_a20_on
        movw    $xms_free, host_free
        ret
1:      movb    $HOST_BIOS, host_kind
        movw    $bios_get_memory, host_get_memory
        movw    $bios_move_up, host_move_up
        movw    $bios_a20_on, host_a20_on
        ret
2:      call    vcpi_present
        jc      in_v86
        movw    $vcpi_to_protected, to_protected_mode
        movw    $vcpi_to_real, to_real_mode
        movw    $vcpi_move_up, host_move_up
        movw    $vcpi_free, host_free
        movb    $HOST_VCPI_PAGES, host_kind
        movw    $vcpi_page_memory, host_get_memory
        cmpb    $0, xms_there
        je      3f
        movb    $HOST_VCPI_XMS, host_kind
        movw    $vcpi_xms_memory, host_get_memory
        movw    $xms_a20_on, host_a20_on
3:      call    vcpi_setup
        jc      no_vcpi
        ret

// Opens the .EXE, whose path follows the environment's strings, at the program's first byte.
open_program:
        movw    psp_segment, %es
        movw    %es:0x2c, %es
        xorw    %di, %di
1:      cmpw    $0, %es:(%di)
        je      2f
        incw    %di
        jmp     1b
2:      leaw    4(%di), %dx             // the two zeros, then a count of further strings
        pushw   %ds
        pushw   %es
        popw    %ds
        movw    $0x3d00, %ax
        int     $0x21
        popw    %ds
        jc      bad_file
        movw    %ax, file_handle
        movw    $32, %cx                // the MZ header: the program starts where it ends
        call    read_bytes
        jc      bad_file
        cmpw    $32, %ax
        jne     bad_file
        movw    tb_segment, %es
        movl    %es:28, %eax            // the program's size, which make_exe put there
        movl    %eax, program_bytes
        movzwl  %es:4, %eax             // pages of 512 bytes, the last one partly used
        movzwl  %es:2, %ecx
        shll    $9, %eax
        jecxz   3f
        subl    $512, %eax
        addl    %ecx, %eax
3:      movl    %eax, %edx
        movl    %eax, %ecx
        shrl    $16, %ecx
        movw    file_handle, %bx
        movw    $0x4200, %ax
        int     $0x21
        jc      bad_file
        ret

// Reads CX bytes into the transfer buffer: AX bytes read, carry on error.
read_bytes:
        pushw   %ds
        movw    file_handle, %bx
        movw    tb_segment, %ds
        xorw    %dx, %dx
        movb    $0x3f, %ah
        int     $0x21
        popw    %ds
        ret

// Reads the next chunk of the program: chunk_bytes, carry when none is left. A failed read
// ends here: a program read in part must not start.
read_chunk:
        movw    $CHUNK, %cx
        call    read_bytes
        jc      bad_file
        movzwl  %ax, %eax
        movl    %eax, chunk_bytes
        cmpl    $0, %eax
        jne     1f
        stc
1:      ret

// The extended memory, from the host chosen: the program needs its own size and some room
// for its heap.
get_memory:
        movw    tb_segment, %es
        movl    %es:H_MEMORY, %ebx
        addl    $HEAP_MIN, %ebx
        movl    %ebx, memory_needed
        call    *host_get_memory
        jc      no_memory
        ret

// Fills in the header, in the transfer buffer, what the program learns of its place; in either
// mode, since DS is the stub's segment in both.
        .globl fill_header
fill_header:
        movl    memory_base, %eax
        movl    %eax, __transfer_buffer + H_BASE
        movl    memory_size, %eax
        movl    %eax, __transfer_buffer + H_MEMORY_END
        movl    block_linear, %eax
        movl    %eax, __transfer_buffer + H_BLOCK
        movl    thunk_offset, %eax
        movl    %eax, __transfer_buffer + H_THUNK
        movw    thunk_selector, %ax
        movw    %ax, __transfer_buffer + H_THUNK_SEL
        movw    tb_segment, %ax
        movw    %ax, __transfer_buffer + H_TB_SEGMENT
        movl    tb_size, %eax
        movl    %eax, __transfer_buffer + H_TB_SIZE
        movl    stub_linear, %eax
        movl    %eax, __transfer_buffer + H_STUB
        movw    psp_segment, %ax
        movw    %ax, __transfer_buffer + H_PSP
        movw    code_selector, %ax
        movw    %ax, __transfer_buffer + H_CODE_SEL
        movw    data_selector, %ax
        movw    %ax, __transfer_buffer + H_DATA_SEL
        movw    thread_selector, %ax
        movw    %ax, __transfer_buffer + H_THREAD_SEL
        movb    pic_master, %al
        movb    %al, __transfer_buffer + H_MASTER_BASE
        movb    pic_slave, %al
        movb    %al, __transfer_buffer + H_SLAVE_BASE
        movb    host_kind, %al
        movb    %al, __transfer_buffer + H_HOST
        movl    __transfer_buffer + H_ENTRY, %eax
        movl    %eax, entry_offset
        movl    __transfer_buffer + H_STACK, %eax
        movl    %eax, entry_stack
        movl    __transfer_buffer + H_THREAD, %eax
        movl    %eax, thread_offset
        movl    __transfer_buffer + H_IDT, %eax
        addl    memory_base, %eax
        movl    %eax, pm_idtr + 2
        ret

// Moves each chunk to its place in extended memory, the first one already read.
load_program:
        xorl    %edi, %edi              // where the chunk goes, from the program's start
1:      movl    chunk_bytes, %ecx
        incl    %ecx                    // XMS moves even counts
        andl    $~1, %ecx
        call    *host_move_up
        jc      bad_file
        addl    chunk_bytes, %edi
        call    read_chunk
        jnc     1b
        cmpl    program_bytes, %edi     // a cut file ends early
        jb      bad_file
        ret

// INT 24h fails the call; Ctrl+C and Ctrl+Break are noted for the program, which meets them
// as it would during its run. BREAK is off meanwhile, so DOS looks for Ctrl+C only on console
// calls. Set before the stub's first file call and given back on every way out.
        .globl hook_vectors, unhook_vectors
hook_vectors:
        movw    $0x3300, %ax
        int     $0x21
        movb    %dl, old_break
        movw    $0x3301, %ax
        xorb    %dl, %dl
        int     $0x21
        pushw   %es
        movw    $0x351b, %ax
        int     $0x21
        movw    %bx, old_int1b
        movw    %es, old_int1b + 2
        movw    $0x3523, %ax
        int     $0x21
        movw    %bx, old_int23
        movw    %es, old_int23 + 2
        movw    $0x3524, %ax
        int     $0x21
        movw    %bx, old_int24
        movw    %es, old_int24 + 2
        popw    %es
        movb    $1, vectors_hooked
        movb    $1, int1b_hooked
        movw    $0x251b, %ax
        movw    $int1b_handler, %dx
        int     $0x21
        movw    $0x2523, %ax
        movw    $int23_handler, %dx
        int     $0x21
        movw    $0x2524, %ax
        movw    $int24_handler, %dx
        int     $0x21
        ret

// What hook_vectors changed, as it was, once; DS the stub's segment.
unhook_vectors:
        call    unhook_int1b
        cmpb    $0, vectors_hooked
        je      1f
        pushw   %ds
        movw    $0x2523, %ax
        ldsw    old_int23, %dx
        int     $0x21
        popw    %ds
        pushw   %ds
        movw    $0x2524, %ax
        ldsw    old_int24, %dx
        int     $0x21
        popw    %ds
        movw    $0x3301, %ax
        movb    old_break, %dl
        int     $0x21
        movb    $0, vectors_hooked
1:      ret

// INT 1Bh alone, which DOS does not give back as a program ends; for a DPMI host, which may
// keep the real-mode vectors it finds as it takes the client and put them back as it ends.
        .globl unhook_int1b
unhook_int1b:
        cmpb    $0, int1b_hooked
        je      1f
        pushw   %ds
        movw    $0x251b, %ax
        ldsw    old_int1b, %dx
        int     $0x21
        popw    %ds
        movb    $0, int1b_hooked
1:      ret

        .globl int1b_handler, int23_handler, int24_handler
int1b_handler:
int23_handler:
        movb    $1, %cs:call_block + B_BREAK
        iret

int24_handler:
        movb    $3, %al
        iret

// Puts the bases into the descriptors: EAX the base, BX the descriptor.
set_base:
        movw    %ax, gdt + 2(%bx)
        shrl    $16, %eax
        movb    %al, gdt + 4(%bx)
        movb    %ah, gdt + 7(%bx)
        ret

build_gdt:
        movl    memory_base, %eax
        movw    $SEL_CODE32, %bx
        call    set_base
        movl    memory_base, %eax
        movw    $SEL_DATA32, %bx
        call    set_base
        movl    stub_linear, %eax
        movw    $SEL_CODE16, %bx
        call    set_base
        movl    stub_linear, %eax
        movw    $SEL_DATA16, %bx
        call    set_base
        movl    stub_linear, %eax
        movw    $SEL_STACK32, %bx
        call    set_base
        movl    stub_linear, %eax
        addl    $tss, %eax
        movw    $SEL_TSS, %bx
        call    set_base
        movw    tb_segment, %es
        movl    memory_base, %eax
        addl    %es:H_THREAD, %eax
        movw    $SEL_THREAD, %bx
        call    set_base
        ret

no_free:
        clc
        ret

enter_program:
        cli
        movw    $in_program_mode, %dx
        jmp     *to_protected_mode
in_program_mode:
        movw    $SEL_DATA16, %ax
        movw    %ax, %ds
        movl    entry_stack, %ecx
        movl    entry_offset, %edx
        movw    $SEL_DATA32, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %ss
        movl    %ecx, %esp
        movw    $SEL_THREAD, %ax
        movw    %ax, %gs
        pushl   $SEL_CODE32
        pushl   %edx
        lretl

// Entered from the program by a 32-bit far call with interrupts off and the call block
// filled; back to it by a 32-bit far return with interrupts off and EFLAGS clear, since DOS
// may hand back NT set and the program's next IRET would then switch tasks.
thunk:
        movw    $SEL_DATA16, %ax
        movw    %ax, %ds
        movl    %esp, saved_esp
        movb    call_block + B_VECTOR, %al
        movb    %al, int_vector         // through the data alias; the far jump below refetches
        movw    $rm_part, %dx
        jmp     *to_real_mode
rm_part:
        cmpb    $1, call_block + B_FUNC
        je      rm_exit
        movl    call_block + B_EAX, %eax
        movl    call_block + B_EBX, %ebx
        movl    call_block + B_ECX, %ecx
        movl    call_block + B_EDX, %edx
        movl    call_block + B_ESI, %esi
        movl    call_block + B_EDI, %edi
        movl    call_block + B_EBP, %ebp
        movw    call_block + B_ES, %es
        cmpb    $0, call_block + B_IRQ
        movw    call_block + B_DS, %ds
        jne     1f
        sti
1:      .byte   0xcd                    // INT n
int_vector:
        .byte   0
        cli
        cld
        movl    %eax, %cs:call_block + B_EAX
        movl    %ebx, %cs:call_block + B_EBX
        movl    %ecx, %cs:call_block + B_ECX
        movl    %edx, %cs:call_block + B_EDX
        movl    %esi, %cs:call_block + B_ESI
        movl    %edi, %cs:call_block + B_EDI
        movl    %ebp, %cs:call_block + B_EBP
        movw    %ds, %cs:call_block + B_DS
        movw    %es, %cs:call_block + B_ES
        pushf
        popw    %cs:call_block + B_FLAGS
        movw    %cs, %ax
        movw    %ax, %ds
        movw    $pm_back, %dx
        jmp     *to_protected_mode
pm_back:
        movw    $SEL_DATA16, %ax
        movw    %ax, %ds
        movl    saved_esp, %ecx
        movw    $SEL_DATA32, %ax
        movw    %ax, %ss
        movl    %ecx, %esp
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %ds
        movw    $SEL_THREAD, %ax
        movw    %ax, %gs
        pushl   $0
        popfl
        lretl

// The end of the program, in real mode: the vectors given back, the memory freed.
rm_exit:
        call    unhook_vectors
        call    *host_free
        movb    call_block + B_EXIT, %al
        movb    $0x4c, %ah
        int     $0x21

        .section .rodata
        .globl bad_file_text, no_memory_text
no_386_text:
        .ascii  "This program needs a 386 or later processor.\r\n$"
old_dos_text:
        .ascii  "This program needs DOS 3.3 or later.\r\n$"
v86_text:
        .ascii  "The processor runs in virtual 8086 mode without VCPI: start DOS without its memory "
        .ascii  "manager, or with one that offers VCPI (EMM386 or the like).\r\n$"
vcpi_text:
        .ascii  "The memory manager's VCPI server refused this program: start DOS without it.\r\n$"
dpmi_16_bit_text:
        .ascii  "The DPMI host takes only 16-bit programs: run this one outside it, or under a host "
        .ascii  "for 32-bit programs.\r\n$"
bad_file_text:
        .ascii  "This program cannot read its own file.\r\n$"
no_memory_text:
        .ascii  "Not enough extended memory for this program.\r\n$"
no_a20_text:
        .ascii  "The A20 line cannot be turned on.\r\n$"

        .data
        .balign 8
        .globl gdt
gdt:    .quad   0
        .word   0xffff, 0
        .byte   0, 0x9a, 0xcf, 0        // program code: 32-bit, 4 GiB
        .word   0xffff, 0
        .byte   0, 0x92, 0xcf, 0        // program data
        .word   0xffff, 0
        .byte   0, 0x9a, 0x00, 0        // this segment's code, 16-bit
        .word   0xffff, 0
        .byte   0, 0x92, 0x00, 0        // this segment's data
        .word   0xffff, 0
        .byte   0, 0x92, 0xcf, 0        // the program's thread block, for GS
        .word   0xffff, 0
        .byte   0, 0x92, 0x40, 0        // this segment as a 32-bit stack
        .word   tss_end - tss - 1, 0
        .byte   0, 0x89, 0x00, 0        // the task state, free
        .quad   0, 0, 0                 // the VCPI server's, filled by it
gdt_end:
        .balign 4
        .globl gdtr
gdtr:   .word   gdt_end - gdt - 1
        .long   0
        .balign 4
        .globl pm_idtr
pm_idtr:
        .word   IDT_LIMIT
        .long   0
        .balign 4
        .globl old_int1b, old_int23, old_int24
old_int1b:
        .long   0
old_int23:
        .long   0
old_int24:
        .long   0
        .balign 4
        .globl stub_linear, memory_base, memory_size, memory_needed, memory_limit, tb_size
        .globl chunk_bytes, entry_offset, entry_stack, thunk_offset
stub_linear:    .long 0
block_linear:   .long 0
memory_base:    .long 0
memory_size:    .long 0
memory_needed:  .long 0
tb_size:        .long __transfer_size
chunk_bytes:    .long 0
program_bytes:  .long 0
entry_offset:   .long 0
entry_stack:    .long 0
thread_offset:  .long 0
saved_esp:      .long 0
thunk_offset:   .long thunk
tss:    .skip   104
tss_end:
        .globl tb_segment, rm_stack, pic_master, pic_slave, host_kind, file_handle, old_break
        .globl thunk_selector, code_selector, data_selector, thread_selector, psp_segment
thunk_selector:         .word SEL_CODE16        // what the program is given: the GDT's, or
code_selector:          .word SEL_CODE32        // the DPMI host's
data_selector:          .word SEL_DATA32
thread_selector:        .word SEL_THREAD
psp_segment:    .word 0
tb_segment:     .word 0
file_handle:    .word 0
memory_limit:   .word 0xffff            // KiB of XMS at most
rm_stack:       .word __rm_stack_top    // SP where the way to real mode lands
to_protected_mode:      .word 0         // the switch of the host chosen, and its memory
to_real_mode:           .word 0
host_get_memory:        .word 0
host_move_up:           .word 0
host_a20_on:            .word no_free
host_free:              .word no_free
host_kind:      .byte 0
xms_there:      .byte 0
pic_master:     .byte 0x08
pic_slave:      .byte 0x70
old_break:      .byte 0
vectors_hooked: .byte 0                 // INT 23h, 24h and BREAK
int1b_hooked:   .byte 0
        .balign 4
        .globl call_block
call_block:
        .skip   B_SIZE
