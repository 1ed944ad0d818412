#pragma once
// One fuzz input: successive 20-byte chunks are pairs of operands (left, then right, the last
// chunk padded with zeros). Every operation runs on each pair, into a separate destination and
// into each operand in place. A result that is not a valid Decimal, not in normal form when
// both operands are, not the same bytes as the plain step-by-step version, or that leaves
// guard or carry set, prints the case and aborts.
#include <cstddef>
#include <cstdint>

void dec_fuzz_one(const uint8_t* data, size_t size);
