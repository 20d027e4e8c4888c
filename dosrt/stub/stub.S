// The real-mode part of a DOS program of ours: it checks the PC, loads the 32-bit program that
// follows it in the .EXE into extended memory, switches to protected mode and calls it. While
// the program runs, the stub serves its calls to real mode (BIOS and DOS interrupts, the
// hardware interrupts it reflects) and finally ends it in real mode.
//
// Selectors: the program's code and data are based at its block of extended memory, so it
// links at 0; the 16-bit ones are based at this segment.
        .code16

        SEL_CODE32 = 0x08
        SEL_DATA32 = 0x10
        SEL_CODE16 = 0x18
        SEL_DATA16 = 0x20
        SEL_THREAD = 0x28

// The program's header, at offset 0 of its image (see the runtime's start-up code).
        H_MAGIC = 0
        H_ENTRY = 4
        H_MEMORY = 8
        H_IDT = 12
        H_THREAD = 16
        H_STACK = 20
        H_BASE = 24
        H_MEMORY_END = 28
        H_BLOCK = 32
        H_THUNK = 36
        H_THUNK_SEL = 40
        H_TB_SEGMENT = 42
        H_TB_SIZE = 44
        H_STUB = 48
        H_PSP = 52
        IDT_LIMIT = 0x78 * 8 - 1

// The call block that the program fills before it far-calls the thunk.
        B_FUNC = 0              // 0: an interrupt, 1: the end of the program
        B_VECTOR = 1
        B_IRQ = 2               // a reflected hardware interrupt: interrupts stay off
        B_BREAK = 3             // set by Ctrl+C and Ctrl+Break
        B_EAX = 4
        B_EBX = 8
        B_ECX = 12
        B_EDX = 16
        B_ESI = 20
        B_EDI = 24
        B_EBP = 28
        B_DS = 32
        B_ES = 34
        B_FLAGS = 36
        B_EXIT = 38

        CHUNK = 0x8000          // bytes read from the file and moved up at a time
        HEAP_MIN = 0x40000      // extended memory wanted beyond the program's own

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

        smsw    %ax                     // PE already on: a memory manager runs DOS in V86 mode
        testb   $1, %al
        jnz     in_v86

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

        call    open_program
        call    read_chunk              // the first chunk holds the program's header
        jc      bad_file
        movw    tb_segment, %es
        cmpl    $0x31545244, %es:H_MAGIC   // "DRT1"
        jne     bad_file
        call    get_memory
        call    fill_header
        call    load_program
        movb    $0x3e, %ah
        movw    file_handle, %bx
        int     $0x21
        call    enable_a20
        call    hook_vectors
        call    build_gdt
        jmp     enter_program

no_386: movw    $no_386_text, %dx
        jmp     fail
old_dos:
        movw    $old_dos_text, %dx
        jmp     fail
in_v86: movw    $v86_text, %dx
        jmp     fail
bad_file:
        movw    $bad_file_text, %dx
        jmp     fail
no_memory:
        movw    $no_memory_text, %dx
        jmp     fail
no_a20: movw    $no_a20_text, %dx
fail:   pushw   %cs
        popw    %ds
        movb    $0x09, %ah
        int     $0x21
        call    free_xms
        movw    $0x4c01, %ax
        int     $0x21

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

// The extended memory: the largest XMS block, locked, or else what the BIOS counts above the
// HMA. The program needs its own size and some room for its heap.
get_memory:
        movw    tb_segment, %es
        movl    %es:H_MEMORY, %ebx
        addl    $HEAP_MIN, %ebx
        movl    %ebx, memory_needed
        movw    $0x4300, %ax
        int     $0x2f
        cmpb    $0x80, %al
        jne     bios_memory
        movw    $0x4310, %ax
        int     $0x2f
        movw    %bx, xms_entry
        movw    %es, xms_entry + 2
        movb    $0x08, %ah
        lcall   *xms_entry
        movzwl  %ax, %edx
        shll    $10, %edx
        cmpl    memory_needed, %edx
        jb      no_memory
        movl    %edx, memory_size
        movw    %ax, %dx
        movb    $0x09, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     no_memory
        movw    %dx, xms_handle
        movb    $1, xms_allocated
        movb    $0x0c, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     no_memory
        movb    $2, xms_allocated
        movw    %dx, memory_base + 2
        movw    %bx, memory_base
        ret
bios_memory:
        movb    $0x88, %ah
        clc
        int     $0x15
        jc      no_memory
        movzwl  %ax, %edx
        shll    $10, %edx
        subl    $0x10000, %edx          // the HMA stays free
        jbe     no_memory
        cmpl    memory_needed, %edx
        jb      no_memory
        movl    %edx, memory_size
        movl    $0x110000, memory_base
        ret

// Fills in the header what the program learns of its place.
fill_header:
        movw    tb_segment, %es
        movl    memory_base, %eax
        movl    %eax, %es:H_BASE
        movl    memory_size, %eax
        movl    %eax, %es:H_MEMORY_END
        movl    block_linear, %eax
        movl    %eax, %es:H_BLOCK
        movl    $thunk, %es:H_THUNK
        movw    $SEL_CODE16, %es:H_THUNK_SEL
        movw    tb_segment, %ax
        movw    %ax, %es:H_TB_SEGMENT
        movl    $__transfer_size, %es:H_TB_SIZE
        movl    stub_linear, %eax
        movl    %eax, %es:H_STUB
        movw    psp_segment, %ax
        movw    %ax, %es:H_PSP
        movl    %es:H_ENTRY, %eax
        movl    %eax, entry_offset
        movl    %es:H_STACK, %eax
        movl    %eax, entry_stack
        movl    %es:H_THREAD, %eax
        movl    %eax, thread_offset
        movl    %es:H_IDT, %eax
        addl    memory_base, %eax
        movl    %eax, pm_idtr + 2
        ret

// Moves each chunk to its place in extended memory, the first one already read.
load_program:
        xorl    %edi, %edi              // where the chunk goes, from the program's start
1:      movl    chunk_bytes, %ecx
        incl    %ecx                    // XMS moves even counts
        andl    $~1, %ecx
        cmpb    $0, xms_allocated
        je      2f
        movl    %ecx, xms_move
        movw    $0, xms_move + 4
        movw    $0, xms_move + 6
        movw    tb_segment, %ax
        movw    %ax, xms_move + 8
        movw    xms_handle, %ax
        movw    %ax, xms_move + 10
        movl    %edi, xms_move + 12
        movw    $xms_move, %si
        movb    $0x0b, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     bad_file
        jmp     3f
2:      movzwl  tb_segment, %eax        // the BIOS block move, by descriptors
        shll    $4, %eax
        movl    %eax, move_gdt + 16 + 2
        movb    $0x93, move_gdt + 16 + 5
        movl    memory_base, %eax
        addl    %edi, %eax
        movl    %eax, move_gdt + 24 + 2
        movb    $0x93, move_gdt + 24 + 5
        pushl   %edi
        pushw   %ds
        popw    %es
        movw    $move_gdt, %si
        shrw    $1, %cx
        movb    $0x87, %ah
        int     $0x15
        popl    %edi
        jc      bad_file
3:      addl    chunk_bytes, %edi
        call    read_chunk
        jnc     1b
        cmpl    program_bytes, %edi     // a cut file ends early
        jb      bad_file
        ret

enable_a20:
        cmpb    $0, xms_allocated
        je      1f
        movb    $0x03, %ah
        lcall   *xms_entry
        cmpw    $1, %ax
        jne     no_a20
        movb    $1, xms_a20
        ret
1:      call    a20_on
        jnz     2f
        movw    $0x2401, %ax
        int     $0x15
        call    a20_on
        jnz     2f
        inb     $0x92, %al              // the fast A20 gate
        orb     $2, %al
        andb    $0xfe, %al
        outb    %al, $0x92
        call    a20_on
        jz      no_a20
2:      ret

// ZF clear when 0000:0500 and FFFF:0510 are different bytes, that is A20 is on.
a20_on: pushw   %ds
        pushw   %es
        xorw    %ax, %ax
        movw    %ax, %ds
        notw    %ax
        movw    %ax, %es
        movb    0x500, %bl
        movb    %es:0x510, %bh
        movb    $0x00, 0x500
        movb    $0xff, %es:0x510
        cmpb    $0xff, 0x500
        movb    %bl, 0x500
        movb    %bh, %es:0x510
        popw    %es
        popw    %ds
        ret

// INT 24h fails the call; Ctrl+C and Ctrl+Break are noted for the program. BREAK is off
// meanwhile, so DOS looks for Ctrl+C only on console calls.
hook_vectors:
        movw    $0x3300, %ax
        int     $0x21
        movb    %dl, old_break
        movw    $0x3301, %ax
        xorb    %dl, %dl
        int     $0x21
        movw    $0x351b, %ax
        int     $0x21
        movw    %bx, old_int1b
        movw    %es, old_int1b + 2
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
        movl    memory_base, %eax
        addl    thread_offset, %eax
        movw    $SEL_THREAD, %bx
        call    set_base
        ret

free_xms:
        pushw   %cs
        popw    %ds
        cmpb    $0, xms_a20
        je      1f
        movb    $0x04, %ah
        lcall   *xms_entry
1:      cmpb    $2, xms_allocated
        jb      2f
        movb    $0x0d, %ah
        movw    xms_handle, %dx
        lcall   *xms_entry
2:      cmpb    $1, xms_allocated
        jb      3f
        movb    $0x0a, %ah
        movw    xms_handle, %dx
        lcall   *xms_entry
3:      movb    $0, xms_allocated
        ret

enter_program:
        cli
        lgdtl   gdtr
        lidtl   pm_idtr
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmp    $SEL_CODE16, $1f
1:      movl    entry_stack, %ecx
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
        movw    $SEL_DATA16, %ax
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %gs
        movw    %ax, %ss
        movl    $__rm_stack_top, %esp
        movl    %cr0, %eax
        andb    $0xfe, %al
        movl    %eax, %cr0
        ljmp    *rm_far
rm_part:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %ss
        movl    $__rm_stack_top, %esp
        lidtl   rm_idtr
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
        lgdtl   gdtr
        lidtl   pm_idtr
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmp    $SEL_CODE16, $pm_back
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
        pushw   %ds
        movw    $0x251b, %ax
        ldsw    old_int1b, %dx
        int     $0x21
        popw    %ds
        movw    $0x3301, %ax
        movb    old_break, %dl
        int     $0x21
        call    free_xms
        movb    call_block + B_EXIT, %al
        movb    $0x4c, %ah
        int     $0x21

        .section .rodata
no_386_text:
        .ascii  "This program needs a 386 or later processor.\r\n$"
old_dos_text:
        .ascii  "This program needs DOS 3.3 or later.\r\n$"
v86_text:
        .ascii  "The processor runs in virtual 8086 mode: start DOS without its memory manager "
        .ascii  "(EMM386 or the like).\r\n$"
bad_file_text:
        .ascii  "This program cannot read its own file.\r\n$"
no_memory_text:
        .ascii  "Not enough extended memory for this program.\r\n$"
no_a20_text:
        .ascii  "The A20 line cannot be turned on.\r\n$"

        .data
        .balign 8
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
gdt_end:
        .balign 4
gdtr:   .word   gdt_end - gdt - 1
        .long   0
        .balign 4
pm_idtr:
        .word   IDT_LIMIT
        .long   0
        .balign 4
rm_idtr:
        .word   0x3ff
        .long   0
        .balign 4
rm_far: .word   rm_part, 0
old_int1b:
        .long   0
xms_entry:
        .long   0
xms_move:
        .skip   16
move_gdt:
        .word   0, 0, 0, 0, 0, 0, 0, 0
        .word   0xffff, 0, 0, 0         // source
        .word   0xffff, 0, 0, 0         // destination
        .word   0, 0, 0, 0, 0, 0, 0, 0
        .balign 4
stub_linear:    .long 0
block_linear:   .long 0
memory_base:    .long 0
memory_size:    .long 0
memory_needed:  .long 0
chunk_bytes:    .long 0
program_bytes:  .long 0
entry_offset:   .long 0
entry_stack:    .long 0
thread_offset:  .long 0
saved_esp:      .long 0
psp_segment:    .word 0
tb_segment:     .word 0
file_handle:    .word 0
xms_handle:     .word 0
xms_allocated:  .byte 0                 // 1: allocated, 2: also locked
xms_a20:        .byte 0
old_break:      .byte 0
        .balign 4
call_block:
        .skip   40
