// The parts of libstdc++ proper that the headers leave to the library and our programs use,
// written for this runtime: the std::__throw_* helpers, the standard exception classes with a
// message, std::bad_function_call, and std::string's members.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace std {

// The message lives in a heap copy of its own; a copy of the exception copies the text.
namespace {
constexpr char lostMessage[] = "(no memory for the message)";
constexpr char noMessage[] = "";
const char* copyOf(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy == nullptr) return lostMessage;
  std::memcpy(copy, text, size);
  return copy;
}
void release(const char* text) {
  if (text != lostMessage && text != noMessage) std::free(const_cast<char*>(text));
}
}  // namespace

__cow_string::__cow_string() : _M_p(noMessage) {}
__cow_string::__cow_string(const std::string& text) : _M_p(copyOf(text.c_str())) {}
__cow_string::__cow_string(const char* text, std::size_t) : _M_p(copyOf(text)) {}
__cow_string::__cow_string(const __cow_string& other) noexcept : _M_p(copyOf(other._M_p)) {}
__cow_string::__cow_string(__cow_string&& other) noexcept : _M_p(other._M_p) {
  other._M_p = noMessage;
}
__cow_string& __cow_string::operator=(const __cow_string& other) noexcept {
  if (this != &other) {
    const char* copy = copyOf(other._M_p);
    release(_M_p);
    _M_p = copy;
  }
  return *this;
}
__cow_string& __cow_string::operator=(__cow_string&& other) noexcept {
  if (this != &other) {
    release(_M_p);
    _M_p = other._M_p;
    other._M_p = noMessage;
  }
  return *this;
}
__cow_string::~__cow_string() { release(_M_p); }

logic_error::logic_error(const std::string& what) : _M_msg(what) {}
logic_error::logic_error(const char* what) : _M_msg(what, std::strlen(what)) {}
logic_error::logic_error(const logic_error&) noexcept = default;
logic_error& logic_error::operator=(const logic_error&) noexcept = default;
logic_error::logic_error(logic_error&&) noexcept = default;
logic_error& logic_error::operator=(logic_error&&) noexcept = default;
logic_error::~logic_error() noexcept {}
const char* logic_error::what() const noexcept { return _M_msg._M_p; }

runtime_error::runtime_error(const std::string& what) : _M_msg(what) {}
runtime_error::runtime_error(const char* what) : _M_msg(what, std::strlen(what)) {}
runtime_error::runtime_error(const runtime_error&) noexcept = default;
runtime_error& runtime_error::operator=(const runtime_error&) noexcept = default;
runtime_error::runtime_error(runtime_error&&) noexcept = default;
runtime_error& runtime_error::operator=(runtime_error&&) noexcept = default;
runtime_error::~runtime_error() noexcept {}
const char* runtime_error::what() const noexcept { return _M_msg._M_p; }

#define DOSRT_ERROR_CLASS(name, base)                           \
  name::name(const std::string& what) : base(what) {}           \
  name::name(const char* what) : base(what) {}                  \
  name::~name() noexcept {}
DOSRT_ERROR_CLASS(domain_error, logic_error)
DOSRT_ERROR_CLASS(invalid_argument, logic_error)
DOSRT_ERROR_CLASS(length_error, logic_error)
DOSRT_ERROR_CLASS(out_of_range, logic_error)
DOSRT_ERROR_CLASS(range_error, runtime_error)
DOSRT_ERROR_CLASS(overflow_error, runtime_error)
DOSRT_ERROR_CLASS(underflow_error, runtime_error)
#undef DOSRT_ERROR_CLASS

bad_function_call::~bad_function_call() noexcept {}
const char* bad_function_call::what() const noexcept { return "bad_function_call"; }

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_function_call() { throw bad_function_call(); }
void __throw_logic_error(const char* what) { throw logic_error(what); }
void __throw_length_error(const char* what) { throw length_error(what); }
void __throw_out_of_range(const char* what) { throw out_of_range(what); }
void __throw_out_of_range_fmt(const char* what, ...) { throw out_of_range(what); }
void __throw_invalid_argument(const char* what) { throw invalid_argument(what); }
void __throw_domain_error(const char* what) { throw domain_error(what); }
void __throw_overflow_error(const char* what) { throw overflow_error(what); }
void __throw_underflow_error(const char* what) { throw underflow_error(what); }
void __throw_range_error(const char* what) { throw range_error(what); }
void __throw_runtime_error(const char* what) { throw runtime_error(what); }

template class basic_string<char>;

}  // namespace std
