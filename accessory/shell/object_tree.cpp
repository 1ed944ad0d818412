#include "accessory/shell/object_tree.h"

#include "accessory/platform/segment.h"

FormObject* tree_objects(FarAddr tree) {
    return static_cast<FormObject*>(near_of(tree, sizeof(FormObject)));
}

// Placeholder until the form fix-up is built: positions stay in resource form.
FarAddr form_fix_up(FormObject* tree, int16_t, TextInfo*, char* const*) { return far_of(tree); }
