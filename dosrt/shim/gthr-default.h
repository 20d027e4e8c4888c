// One thread: the unwinder takes no locks.
#include "gthr-single.h"
