/*
 * Resolves a form's far root address to a host object pointer.
 */
#include "accessory/shell/object_tree.h"

#include "accessory/platform/segment.h"

FormObject* tree_objects(FarAddr tree) {
    return static_cast<FormObject*>(near_of(tree, sizeof(FormObject)));
}
