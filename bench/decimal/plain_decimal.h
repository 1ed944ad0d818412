#pragma once
// The four decimal operations done the plain way: one packed digit pair at a time, each step
// as the method is written (multiplication as counted additions of the multiplicand and its
// tenfold, division as repeated subtraction with the last one undone). It is the benchmark's
// baseline and, written independently of the library, the reference that the tests hold the
// library to byte for byte. Same contract as decimal.h.
#include "accessory/decimal/decimal.h"

void plain_dec_add(Decimal* destination, const Decimal* right, const Decimal* left);
void plain_dec_sub(Decimal* destination, const Decimal* right, const Decimal* left);
void plain_dec_mul(Decimal* destination, const Decimal* right, const Decimal* left);
void plain_dec_div(Decimal* destination, const Decimal* right, const Decimal* left);
