// VCPI, for a DOS that a memory manager (EMM386 and its kin) runs in virtual 8086 mode: the
// server lends protected mode. The program runs with paging, through a page directory and
// page tables of ours in the stub's segment: table 0 as the server maps the first megabyte,
// the program's pages from linear 4 MiB on, taken from XMS or from the server itself. The
// switch to protected mode is INT 67h DE0Ch; the way back the server's far call.
#include "stub.inc"
        .code16
        .text

        PROGRAM_TABLES = 2              // page tables for the program: 8 MiB of it
        TABLES = 2 + PROGRAM_TABLES     // the directory, table 0 and the program's
        PROGRAM_LINEAR = 0x400000
        PAGE_PRESENT = 7                // present, writable, user
        .globl VCPI_TABLE_BYTES
        VCPI_TABLE_BYTES = (TABLES + 1) * 0x1000   // with the worst alignment

// Carry when no VCPI server answers: the EMM driver's device name at its INT 67h segment,
// then DE00h.
        .globl vcpi_present
vcpi_present:
        pushw   %es
        xorw    %ax, %ax
        movw    %ax, %es
        movw    %es:0x67 * 4 + 2, %es
        movw    $0x0a, %di
        movw    $emm_name, %si
        movw    $8, %cx
        repe cmpsb
        je      1f
        movw    $0x0a, %di
        movw    $emm_name_noems, %si
        movw    $8, %cx
        repe cmpsb
        jne     2f
1:      popw    %es
        movw    $0xde00, %ax
        int     $0x67
        testb   %ah, %ah
        jnz     3f
        clc
        ret
2:      popw    %es
3:      stc
        ret

// The tables below the top of the transfer buffer, which gives them their room; the
// server's interface (DE01h) and the interrupt controllers' vectors (DE0Ah). Carry when the
// server refuses.
        .globl vcpi_setup
vcpi_setup:
        movl    stub_linear, %eax
        addl    $__transfer_end, %eax
        andl    $~0xfff, %eax
        subl    $TABLES * 0x1000, %eax
        movl    %eax, tables_linear
        movl    %eax, %edx
        subl    stub_linear, %edx
        subw    $__transfer_buffer, %dx
        movl    %edx, tb_size
        shrl    $4, %eax
        movw    %ax, tables_segment
        movw    %ax, %es
        xorw    %di, %di
        xorw    %ax, %ax
        movw    $TABLES * 0x800, %cx
        rep stosw
        movw    $0x1000, %di            // table 0, and the server's descriptors
        movw    $gdt + SEL_VCPI, %si
        movw    $0xde01, %ax
        int     $0x67
        pushw   %ds
        popw    %es
        testb   %ah, %ah
        jnz     9f
        movl    %ebx, vcpi_entry
        movw    $SEL_VCPI, vcpi_entry + 4
        xorw    %bx, %bx                // the directory's entries for tables 0 to TABLES-2
1:      movl    tables_linear, %eax
        addl    $0x1000, %eax
        movzwl  %bx, %ecx
        shll    $10, %ecx               // the entry's table: a page on
        addl    %ecx, %eax
        call    physical_page
        jc      9f
        orb     $PAGE_PRESENT, %dl
        movw    tables_segment, %es
        movl    %edx, %es:(%bx)
        pushw   %ds
        popw    %es
        addw    $4, %bx
        cmpw    $(TABLES - 1) * 4, %bx
        jb      1b
        movl    tables_linear, %eax     // the directory, for CR3
        call    physical_page
        jc      9f
        movl    %edx, switch_cr3
        movl    stub_linear, %eax
        addl    $gdtr, %eax
        movl    %eax, switch_gdtr
        movl    stub_linear, %eax
        addl    $pm_idtr, %eax
        movl    %eax, switch_idtr
        movl    stub_linear, %eax
        addl    $switch_cr3, %eax
        movl    %eax, switch_linear
        movw    %cs, %ax                // where the way back lands
        movw    %ax, v86_cs
        movw    %ax, v86_ss
        movw    %ax, v86_es
        movw    %ax, v86_ds
        movw    %ax, v86_fs
        movw    %ax, v86_gs
        movw    $0xde0a, %ax
        int     $0x67
        testb   %ah, %ah
        jnz     9f
        movb    %bl, pic_master
        movb    %cl, pic_slave
        clc
        ret
9:      stc
        ret

// EDX the physical address of the page at linear EAX (below 1 MiB); carry on failure.
physical_page:
        shrl    $12, %eax
        movw    %ax, %cx
        movw    $0xde06, %ax
        int     $0x67
        testb   %ah, %ah
        jnz     1f
        andw    $0xf000, %dx
        clc
        ret
1:      stc
        ret

// The program's memory from XMS, mapped: memory_base its linear address. Where XMS has no
// block that large (the memory manager may hold most of it, or it is cut up) the server's
// pages are asked for instead.
        .globl vcpi_xms_memory
vcpi_xms_memory:
        movw    $PROGRAM_TABLES * 4096 - 4, memory_limit   // KiB, a page left for alignment
        call    xms_get_memory
        jnc     3f
        call    xms_free
        movb    $HOST_VCPI_PAGES, host_kind
        jmp     vcpi_page_memory
3:
        movl    memory_base, %eax
        movl    %eax, %edx
        andl    $0xfff, %edx
        addl    $PROGRAM_LINEAR, %edx
        movl    %edx, memory_base
        movl    memory_size, %ecx
        movl    %eax, %edx
        andl    $0xfff, %edx
        addl    %edx, %ecx
        addl    $0xfff, %ecx
        shrl    $12, %ecx               // the pages to map
        andw    $0xf000, %ax
        orb     $PAGE_PRESENT, %al
        movw    tables_segment, %es
        movw    $0x2000, %di            // the program's first table
1:      stosl
        addl    $0x1000, %eax
        loop    1b
        pushw   %ds
        popw    %es
        clc
        ret

// The program's memory as pages from the server (DE04h), as many as it has and the tables
// map; carry when they are fewer than memory_needed. vcpi_free gives them back.
        .globl vcpi_page_memory
vcpi_page_memory:
        movw    $0xde03, %ax
        int     $0x67
        testb   %ah, %ah
        jnz     3f
        cmpl    $PROGRAM_TABLES * 1024, %edx
        jbe     1f
        movl    $PROGRAM_TABLES * 1024, %edx
1:      movl    %edx, pages_wanted
        movw    $0x2000, %di
2:      movl    vcpi_pages, %eax
        cmpl    pages_wanted, %eax
        jae     3f
        movw    $0xde04, %ax
        int     $0x67
        testb   %ah, %ah
        jnz     3f
        andw    $0xf000, %dx
        orb     $PAGE_PRESENT, %dl
        movw    tables_segment, %es
        movl    %edx, %es:(%di)
        pushw   %ds
        popw    %es
        addw    $4, %di
        incl    vcpi_pages
        jmp     2b
3:      movl    vcpi_pages, %eax
        shll    $12, %eax
        movl    %eax, memory_size
        movl    $PROGRAM_LINEAR, memory_base
        cmpl    memory_needed, %eax
        ret                             // carry when below

// Gives back the server's pages and the XMS block.
        .globl vcpi_free
vcpi_free:
        movw    $0x2000, %di
1:      cmpl    $0, vcpi_pages
        je      2f
        movw    tables_segment, %es
        movl    %es:(%di), %edx
        andw    $0xf000, %dx
        movw    $0xde05, %ax
        int     $0x67
        addw    $4, %di
        decl    vcpi_pages
        jmp     1b
2:      pushw   %ds
        popw    %es
        jmp     xms_free

// Moves ECX bytes from the transfer buffer to EDI bytes into the program's memory, in
// protected mode: the only way into the server's pages. Keeps EDI.
        .globl vcpi_move_up
vcpi_move_up:
        movl    %ecx, copy_count
        movl    %edi, copy_to
        pushl   %edi
        cli
        movw    %sp, rm_stack           // the way back keeps this stack
        movw    $copy_in_protected_mode, %dx
        jmp     vcpi_to_protected
copy_in_protected_mode:
        movw    $SEL_DATA16, %ax
        movw    %ax, %ds
        movw    $SEL_DATA32, %ax
        movw    %ax, %es
        movl    $__transfer_buffer, %esi
        movl    copy_to, %edi
        movl    copy_count, %ecx
        cld
        addr32 rep movsb
        movw    $1f, %dx
        jmp     vcpi_to_real
1:      movw    $__rm_stack_top, rm_stack
        sti
        popl    %edi
        clc
        ret

// The switch, as raw_to_protected and raw_to_real do it (see switch_raw.S). The server loads
// TR, which marks our TSS busy: it is made free again before each switch.
        .globl vcpi_to_protected
vcpi_to_protected:
        movw    %dx, pm_target
        andb    $~0x02, gdt + SEL_TSS + 5
        movl    switch_linear, %esi
        movw    $0xde0c, %ax
        int     $0x67
vcpi_in_protected_mode:
        jmp     *%cs:pm_target

        .globl vcpi_to_real
vcpi_to_real:
        movw    $SEL_DATA16, %ax
        movw    %ax, %ds
        movw    %dx, v86_eip
        movzwl  rm_stack, %eax
        movl    %eax, v86_esp
        movw    $SEL_STACK32, %ax
        movw    %ax, %ss
        movl    $v86_eip, %esp          // the far call's return address goes below
        movw    $0xde0c, %ax
        lcalll  *vcpi_entry

        .section .rodata
emm_name:
        .ascii  "EMMXXXX0"
emm_name_noems:
        .ascii  "EMMQXXX0"

        .data
        .balign 4
switch_cr3:     .long 0                 // DE0Ch's block: CR3, then the linear addresses of
switch_gdtr:    .long 0                 // GDTR's and IDTR's images, LDTR, TR, CS:EIP
switch_idtr:    .long 0
                .word 0, SEL_TSS
                .long vcpi_in_protected_mode
                .word SEL_CODE16
        .balign 4
        .skip   8                       // the far call's return address
v86_eip:        .long 0                 // the V86 frame that the server's far call takes
v86_cs:         .long 0
v86_eflags:     .long 0x0002
v86_esp:        .long 0
v86_ss:         .long 0
v86_es:         .long 0
v86_ds:         .long 0
v86_fs:         .long 0
v86_gs:         .long 0
vcpi_entry:     .long 0
                .word 0
        .balign 4
switch_linear:  .long 0
tables_linear:  .long 0
vcpi_pages:     .long 0
pages_wanted:   .long 0
copy_count:     .long 0
copy_to:        .long 0
        .globl tables_segment
tables_segment: .word 0
pm_target:      .word 0
