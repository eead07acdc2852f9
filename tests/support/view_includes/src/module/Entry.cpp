// The module's entry makes the view: may.
#include "view/PELView.h"
