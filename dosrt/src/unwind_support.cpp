// What the rebuilt unwinder and exception runtime ask of the C library, for one program with
// one thread and nothing loaded beside it: the unwinder finds the FDE of an address by a
// binary search in .eh_frame_hdr, which _dl_find_object hands it.
#include <dlfcn.h>

extern "C" {

extern char __eh_frame_hdr_start[];
extern char dosrt_header[], __image_end[];

char __libc_single_threaded = 1;

int _dl_find_object(void* address, dl_find_object* result) {
  char* at = static_cast<char*>(address);
  if (at < dosrt_header || at >= __image_end) return -1;
  *result = dl_find_object{};
  result->dlfo_map_start = dosrt_header;
  result->dlfo_map_end = __image_end;
  result->dlfo_eh_frame = __eh_frame_hdr_start;
  return 0;
}

int pthread_mutex_lock(void*) { return 0; }
int pthread_mutex_unlock(void*) { return 0; }

char* gettext(const char* text) { return const_cast<char*>(text); }

}  // extern "C"
