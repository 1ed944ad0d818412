// The library's one working register, all zero at start. Inside the accessory it lies in the
// accessory's data segment.
#include "accessory/decimal/dec_accumulator.h"

DEC_DATA constinit DecAccumulator dec_acc = {};
