// The common fix-up of an embedded form: positions and sizes from character cells to pixels
// through the desktop, and text references from small indices to far addresses. One running
// index serves boxed texts, strings and buttons alike: the k-th text object in index order
// takes TextInfo k and text k.
#include "accessory/forms/object_tree.h"
#include "accessory/platform/app_ops.h"
#include "accessory/platform/segment.h"

FarAddr form_fix_up(FormObject* tree, int16_t object_count, TextInfo* infos,
                    char* const* text_table) {
    if (tree == nullptr) return FAR_NULL;
    const FarAddr root = far_of(tree);
    int16_t k = 0;
    for (int16_t j = 0; j < object_count; ++j) {
        obj_fix(root, j);
        FormObject& object = tree[j];
        if (object.type == OBJ_BOXTEXT) {
            // A form without a TextInfo array or texts leaves its text objects as they are.
            if (infos == nullptr || text_table == nullptr) continue;
            infos[k].text = far_of(text_table[k]);
            object.spec = spec_of_far(far_of(&infos[k]));
            ++k;
        } else if ((object.type == OBJ_STRING || object.type == OBJ_BUTTON) &&
                   text_table != nullptr) {
            object.spec = spec_of_far(far_of(text_table[k]));
            ++k;
        }
    }
    return root;
}
