/*
 * Turns a tree's far address into host pointers, for the root or object k.
 */
#include "accessory/forms/object_tree.h"

#include "accessory/platform/segment.h"

FormObject* tree_objects(FarAddr tree) {
    return static_cast<FormObject*>(near_of(tree, sizeof(FormObject)));
}

FormObject* tree_object(FarAddr tree, int16_t k) {
    if (k < 0) return nullptr;
    // Summed in 32 bits so overflow shows: offset 0xFFF0 with k = 1 gives 0x10008, hence null.
    const uint32_t offset = tree.offset + uint32_t{sizeof(FormObject)} * static_cast<uint16_t>(k);
    if (offset > 0xffff) return nullptr;
    return static_cast<FormObject*>(
        near_of({static_cast<uint16_t>(offset), tree.segment}, sizeof(FormObject)));
}
