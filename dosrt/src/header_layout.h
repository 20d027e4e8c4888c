/* The layout that the stub, the start-up code and the C++ side share: the program's header at
   its first byte and the call block in the stub's segment. Plain #defines, so that the
   assembler reads them too; program_header.h checks each against its structs. */
#pragma once

#define DOSRT_MAGIC 0x31545244 /* "DRT1" */

/* The header: the first six fields come from the link, the rest the stub fills in. */
#define H_MAGIC 0
#define H_ENTRY 4
#define H_MEMORY 8
#define H_IDT 12
#define H_THREAD 16
#define H_STACK 20
#define H_BASE 24
#define H_MEMORY_END 28
#define H_BLOCK 32
#define H_THUNK 36
#define H_THUNK_SEL 40
#define H_TB_SEGMENT 42
#define H_TB_SIZE 44
#define H_STUB 48
#define H_PSP 52
#define H_CODE_SEL 54
#define H_DATA_SEL 56
#define H_THREAD_SEL 58
#define H_MASTER_BASE 60 /* the interrupt controllers' first vectors in protected mode */
#define H_SLAVE_BASE 61
#define H_HOST 62
#define H_SIZE 64
#define H_STUB_PART (H_SIZE - H_BASE)

/* The memory hosts, as H_HOST names them. */
#define HOST_XMS 0     /* raw switch, memory from XMS */
#define HOST_BIOS 1    /* raw switch, the BIOS's extended memory */
#define HOST_VCPI_XMS 2   /* VCPI switch, memory from XMS */
#define HOST_VCPI_PAGES 3 /* VCPI switch, pages from the VCPI server */
#define HOST_DPMI 4       /* a DPMI host's client: its descriptors, memory and calls */

/* The interrupt entries: one per vector. */
#define IDT_VECTORS 256

/* The call block that the program fills before it far-calls the thunk. */
#define B_FUNC 0  /* 0: an interrupt, 1: the end of the program */
#define B_VECTOR 1
#define B_IRQ 2   /* a reflected hardware interrupt: interrupts stay off */
#define B_BREAK 3 /* set by Ctrl+C and Ctrl+Break */
#define B_EAX 4
#define B_EBX 8
#define B_ECX 12
#define B_EDX 16
#define B_ESI 20
#define B_EDI 24
#define B_EBP 28
#define B_DS 32
#define B_ES 34
#define B_FLAGS 36
#define B_EXIT 38
#define B_SIZE 40
