// INT 21h for the DOS file layer: names and bytes through the runtime's transfer buffer, DOS's
// error numbers as DosErrors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dosrt/real_mode.h"
#include "dostext/error.h"

namespace dostext::dos {

// Where the two names of a call go in the transfer buffer (rename takes two).
inline constexpr std::size_t kFirstName = 0;
inline constexpr std::size_t kSecondName = 128;

// File attributes of the directory entry.
inline constexpr std::uint16_t kReadOnly = 0x01;
inline constexpr std::uint16_t kDirectory = 0x10;
// What find first matches besides plain files: hidden, system and directory entries.
inline constexpr std::uint16_t kAnyEntry = 0x16;

// Runs INT 21h with `regs`; 0 when it succeeded, otherwise the error number the program
// reports: DOS's own from AX, or for a critical error that INT 24h failed 150 plus its code
// (150 write-protected, 152 not ready, 162 general failure).
int int21(dosrt::RealModeRegs& regs);

[[noreturn]] void fail(int error, const std::string& place,
                       Failure failure = Failure::FileOperation);

// Puts `name` as an ASCIIZ string at `offset` of the transfer buffer ("/" becomes "\"); gives
// the buffer's segment. A name too long for DOS is PathNotFound.
std::uint16_t putName(std::string_view name, std::size_t offset, const std::string& place);

// Runs function `ax` on `name` (DS:DX); 0 or the error number, as int21.
int callOnName(std::uint16_t ax, std::string_view name, dosrt::RealModeRegs& regs,
               const std::string& place);

int openFile(const std::string& path, const std::string& place);    // for reading
int createFile(const std::string& path, const std::string& place);  // created or emptied
// Reads at most `size` bytes; 0 at the end of the file.
std::size_t readFile(int handle, char* into, std::size_t size, const std::string& place);
// Writes all of `data`; DOS writing fewer bytes than asked means the disk is full (101).
void writeFile(int handle, const char* data, std::size_t size, const std::string& place);
// Commits the file's buffers to the disk; a DOS without the commit call has nothing to do.
void commitFile(int handle, const std::string& place);
void closeFile(int handle, const std::string& place);
// Closes a file opened for reading, or one whose failure is already being reported.
void closeQuietly(int handle) noexcept;

// The attributes of `path`, or -1 when DOS finds nothing there.
int attributesOf(const std::string& path);
void setAttributes(const std::string& path, std::uint16_t attributes, const std::string& place);

}  // namespace dostext::dos
